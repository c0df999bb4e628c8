#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

// The ten bytes that open an ID3v2 tag at the start of a file: "ID3", the
// version (2, 3 or 4), a revision, flags and the size of what follows as a
// sync-safe number (seven bits a byte). Anything else is no tag.
class Id3v2Header {
 public:
  static constexpr std::size_t kSize = 10;
  // What a reader takes of a tag at most; a tag's own size may be up to 256 MB.
  static constexpr std::size_t kMaxBodySize = 16 << 20;

  // The first bytes of a file; fewer than ten are no tag.
  explicit Id3v2Header(std::string_view bytes);

  bool IsTag() const { return version_ != 0; }
  int Version() const { return version_; }
  // Whole-tag unsynchronisation in 2.2 and 2.3; in 2.4 every frame's.
  bool Unsynchronised() const { return flags_ & 0x80; }
  // In 2.2 this bit means a compression that was never defined.
  bool HasExtendedHeader() const { return flags_ & 0x40; }
  // The declared size of what follows the header (a footer not counted).
  std::size_t DeclaredSize() const { return declared_size_; }
  // How much of that a reader takes: the declared size, capped.
  std::size_t BodySize() const;

 private:
  int version_ = 0;
  std::uint8_t flags_ = 0;
  std::size_t declared_size_ = 0;
};

// Artist and title of a tag, in Windows-1252 as their frames spell them.
struct Id3v2Names {
  std::string artist;
  std::string title;
};

// The artist (TPE1, TP1 in 2.2) and title (TIT2, TT2) of a tag whose body
// (the bytes after the header, at most BodySize of them) is given. Empty
// when the tag gives nothing a name can be made of: no such frame with a
// non-blank text, or one whose text cannot be read or has a character
// Windows-1252 lacks. A frame is the first readable one of its kind;
// compressed and encrypted frames are passed over, and framing stops at
// padding or at the first frame that does not fit in the body.
std::optional<Id3v2Names> ReadId3v2Names(const Id3v2Header& header, std::string_view body);

}  // namespace tb
