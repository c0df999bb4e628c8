#pragma once

#include <string>

namespace tb::testing {

// A 128-byte ID3v1 tag with a title and an artist, every other byte pad and
// the genre byte genre; built by hand, so that tests judge what the program
// writes by the format, not by its own code.
inline std::string TitleArtistTag(const std::string& title, const std::string& artist,
                                  char pad = '\0', char genre = '\0') {
  std::string tag = "TAG" + title.substr(0, 30);
  tag.resize(33, pad);
  tag += artist.substr(0, 30);
  tag.resize(127, pad);
  return tag + genre;
}

}  // namespace tb::testing

namespace tb::testing {

// An ID3v2 tag of version 2.3 or 2.4 with an artist (TPE1) and a title
// (TIT2) frame, each of one value in encoding (0 ISO-8859-1, 3 UTF-8...),
// and some padding. Texts up to 100 bytes, where plain and sync-safe sizes
// are spelt alike.
inline std::string Id3v2ArtistTitleTag(const std::string& artist, const std::string& title,
                                       char encoding = '\0', char version = 3) {
  const auto frame = [&](const std::string& id, const std::string& text) {
    const std::string data = encoding + text;
    return id + std::string(3, '\0') + static_cast<char>(data.size()) + std::string(2, '\0') + data;
  };
  const std::string body = frame("TPE1", artist) + frame("TIT2", title) + std::string(20, '\0');
  return "ID3" + std::string{version, '\0', '\0', '\0', '\0'} +
         static_cast<char>(body.size() >> 7) + static_cast<char>(body.size() & 0x7F) + body;
}

}  // namespace tb::testing
