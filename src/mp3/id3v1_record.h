#pragma once

#include <cstddef>
#include <string>

namespace tb {

// A text field of the record: where it starts in the tag and how wide it is.
struct Id3v1Field {
  std::size_t offset;
  std::size_t width;
};

// The 128-byte ID3v1 record that ends a tagged MP3 file.
class Id3v1Record {
 public:
  static constexpr std::size_t kSize = 128;
  static constexpr Id3v1Field kTitle{3, 30};
  static constexpr Id3v1Field kArtist{33, 30};
  static constexpr Id3v1Field kAlbum{63, 30};
  static constexpr Id3v1Field kYear{93, 4};
  static constexpr Id3v1Field kComment{97, 30};
  static constexpr std::size_t kGenreOffset = 127;

  // A new tag: "TAG" and 125 spaces, so album and year are blank and the
  // genre byte is 32.
  Id3v1Record();
  // The last 128 bytes of a file, taken as they are; shorter input is
  // padded with zero bytes so every offset exists.
  explicit Id3v1Record(std::string bytes);

  // Exactly "TAG" at the start: the only test of whether a file has a tag.
  bool HasMarker() const;
  // The field up to its first zero byte (what follows it is padding),
  // without leading and trailing bytes 0 to 32; inner bytes stay as they are.
  std::string Field(Id3v1Field field) const;
  // Writes text cut to the field's width and padded with spaces.
  void SetField(Id3v1Field field, const std::string& text);

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace tb
