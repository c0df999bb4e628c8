#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Tags built by hand, so that tests judge what the program writes by the
// format, not by its own code. Fields are given by name, in the order the
// format stores them: Id3v1Tag({.title = "A Forest", .artist = "Cure"}). A
// designated initializer out of that order does not compile, so an artist
// and a title cannot change places unseen.
namespace tb::testing {

struct Id3v1Fields {
  std::string title = "";
  std::string artist = "";
  std::string album = "";
  std::string year = "";
  std::string comment = "";
  std::optional<char> genre = std::nullopt;  // the pad byte when unset
  // What every byte of a field beyond its text holds.
  char pad = '\0';
};

// A 128-byte ID3v1 tag; a text longer than its field is cut.
inline std::string Id3v1Tag(const Id3v1Fields& fields) {
  const auto field = [&](const std::string& text, std::size_t width) {
    std::string bytes = text.substr(0, width);
    bytes.resize(width, fields.pad);
    return bytes;
  };
  return "TAG" + field(fields.title, 30) + field(fields.artist, 30) + field(fields.album, 30) +
         field(fields.year, 4) + field(fields.comment, 30) + fields.genre.value_or(fields.pad);
}

// The tag of a file named "artist - title", fields padded with spaces as the
// tag pass pads them (or with pad).
inline std::string ArtistTitleTag(const std::string& artist, const std::string& title,
                                  char pad = ' ') {
  return Id3v1Tag({.title = title, .artist = artist, .pad = pad});
}

struct Id3v2Fields {
  std::string artist;    // TPE1
  std::string title;     // TIT2
  char encoding = '\0';  // 0 ISO-8859-1, 3 UTF-8...
  char version = 3;      // 3 or 4
};

// An ID3v2 tag with an artist and a title frame, each of one value, and some
// padding. Texts up to 100 bytes, where plain and sync-safe sizes are spelt
// alike.
inline std::string Id3v2Tag(const Id3v2Fields& fields) {
  const auto frame = [&](const std::string& id, const std::string& text) {
    const std::string data = fields.encoding + text;
    return id + std::string(3, '\0') + static_cast<char>(data.size()) + std::string(2, '\0') + data;
  };
  const std::string body =
      frame("TPE1", fields.artist) + frame("TIT2", fields.title) + std::string(20, '\0');
  return "ID3" + std::string{fields.version, '\0', '\0', '\0', '\0'} +
         static_cast<char>(body.size() >> 7) + static_cast<char>(body.size() & 0x7F) + body;
}

}  // namespace tb::testing
