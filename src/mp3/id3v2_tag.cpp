#include "mp3/id3v2_tag.h"

#include <algorithm>

#include "core/windows1252.h"
#include "mp3/id3v2_text.h"

namespace tb {
namespace {

std::uint32_t Byte(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

std::uint32_t PlainNumber(std::string_view bytes) {
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) n = n << 8 | Byte(bytes, i);
  return n;
}

bool IsSyncSafe(std::string_view bytes) {
  return std::none_of(bytes.begin(), bytes.end(),
                      [](char c) { return static_cast<unsigned char>(c) & 0x80; });
}

std::uint32_t SyncSafeNumber(std::string_view bytes) {
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) n = n << 7 | Byte(bytes, i);
  return n;
}

// Unsynchronisation put a zero byte after every 0xFF; this takes it out.
std::string Resynchronised(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    if (bytes[i] == '\xFF' && i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;
  }
  return out;
}

// How each version lays out a frame header.
struct FrameLayout {
  std::size_t id_size;
  std::size_t header_size;
  std::string_view artist_id;
  std::string_view title_id;
};

constexpr FrameLayout kLayout22{3, 6, "TP1", "TT2"};
constexpr FrameLayout kLayout23{4, 10, "TPE1", "TIT2"};

bool IsFrameId(std::string_view id) {
  return std::all_of(id.begin(), id.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Frame flags of the second flag byte that matter here.
struct FrameFlags {
  std::uint8_t compressed;
  std::uint8_t encrypted;
  std::uint8_t grouped;
  std::uint8_t unsynchronised;
  std::uint8_t data_length;
  // The bytes a compressed frame of 2.3 puts ahead (its inflated size).
  std::size_t compressed_adds;
};

constexpr FrameFlags kFlags23{0x80, 0x40, 0x20, 0, 0, 4};
constexpr FrameFlags kFlags24{0x08, 0x04, 0x40, 0x02, 0x01, 0};

class FrameReader {
 public:
  FrameReader(const Id3v2Header& header, std::string_view body)
      : version_(header.Version()),
        tag_unsynchronised_(header.Unsynchronised()),
        layout_(version_ == 2 ? kLayout22 : kLayout23) {
    // 2.2 and 2.3 unsynchronise the whole tag, extended header included.
    if (version_ < 4 && tag_unsynchronised_) {
      resynchronised_ = Resynchronised(body);
      body = resynchronised_;
    }
    body_ = body;
    if (header.HasExtendedHeader() && version_ > 2) SkipExtendedHeader();
  }

  std::optional<Id3v2Names> Names() {
    std::optional<std::string> artist;
    std::optional<std::string> title;
    while (pos_ + layout_.header_size <= body_.size()) {
      const std::string_view frame_header = body_.substr(pos_, layout_.header_size);
      if (frame_header[0] == '\0') break;  // padding
      std::string_view id = frame_header.substr(0, layout_.id_size);
      // Some 2.3 writers keep a 2.2 frame's three-letter id, ending it with a zero.
      if (version_ == 3 && id[3] == '\0') id = id.substr(0, 3);
      if (!IsFrameId(id)) break;
      const std::size_t size = FrameSize();
      const std::size_t data_at = pos_ + layout_.header_size;
      // A frame with nothing past what its flags put ahead is as empty as
      // one of size zero: the frames end there.
      if (size <= AddedBytes(frame_header) || size > body_.size() - data_at) break;
      const std::string_view data = body_.substr(data_at, size);
      pos_ = data_at + size;

      const bool is_artist =
          id == layout_.artist_id || (version_ == 3 && id == kLayout22.artist_id);
      const bool is_title = id == layout_.title_id || (version_ == 3 && id == kLayout22.title_id);
      std::optional<std::string>& field = is_artist ? artist : title;
      if ((!is_artist && !is_title) || field || PassedOver(frame_header)) continue;
      field = FrameText(frame_header, data);
      if (!field) return std::nullopt;
    }
    Id3v2Names names{artist.value_or(""), title.value_or("")};
    if (Trim(names.artist).empty() && Trim(names.title).empty()) return std::nullopt;
    return names;
  }

 private:
  void SkipExtendedHeader() {
    if (body_.size() < 4) {
      pos_ = body_.size();
      return;
    }
    // 2.3 counts the bytes after the size; 2.4 counts the whole extended
    // header, as a sync-safe number.
    const std::string_view size = body_.substr(0, 4);
    const std::size_t skip =
        version_ == 3 ? std::size_t{4} + PlainNumber(size) : std::size_t{SyncSafeNumber(size)};
    pos_ = std::min(skip, body_.size());
  }

  // 2.2 and 2.3 give frame sizes as plain numbers, 2.4 as sync-safe ones.
  // Many 2.4 files carry plain sizes all the same; like tolerant readers,
  // this one takes a 2.4 size as plain when one of its bytes has the top
  // bit set (no sync-safe number has), or when it exceeds 127 (below that
  // both readings agree) and the sync-safe reading lands on no frame id
  // while the plain one does.
  std::size_t FrameSize() const {
    const std::string_view bytes = body_.substr(pos_ + layout_.id_size, version_ == 2 ? 3 : 4);
    const std::size_t plain = PlainNumber(bytes);
    if (version_ < 4 || !IsSyncSafe(bytes)) return plain;
    const std::size_t sync_safe = SyncSafeNumber(bytes);
    if (sync_safe <= 127) return sync_safe;
    const auto frame_id_after = [&](std::size_t size) {
      const std::size_t next = pos_ + layout_.header_size + size;
      return next + 4 <= body_.size() && IsFrameId(body_.substr(next, 4));
    };
    return !frame_id_after(sync_safe) && frame_id_after(plain) ? plain : sync_safe;
  }

  // Compressed and encrypted frames are not for this reader.
  std::size_t AddedBytes(std::string_view frame_header) const {
    if (version_ == 2) return 0;
    const FrameFlags& flags = version_ == 3 ? kFlags23 : kFlags24;
    const auto format = static_cast<std::uint8_t>(frame_header[9]);
    return (format & flags.compressed ? flags.compressed_adds : 0) +
           (format & flags.encrypted ? 1 : 0) + (format & flags.grouped ? 1 : 0) +
           (format & flags.data_length ? 4 : 0);
  }

  bool PassedOver(std::string_view frame_header) const {
    if (version_ == 2) return false;
    const FrameFlags& flags = version_ == 3 ? kFlags23 : kFlags24;
    return static_cast<std::uint8_t>(frame_header[9]) & (flags.compressed | flags.encrypted);
  }

  // The frame's text, empty when it cannot be read.
  std::optional<std::string> FrameText(std::string_view frame_header, std::string_view data) const {
    if (version_ == 2) return Id3v2TextValue(data);
    const FrameFlags& flags = version_ == 3 ? kFlags23 : kFlags24;
    const auto format = static_cast<std::uint8_t>(frame_header[9]);
    std::string resynchronised;
    if (version_ == 4 && (tag_unsynchronised_ || (format & flags.unsynchronised))) {
      resynchronised = Resynchronised(data);
      data = resynchronised;
    }
    // What the flags put ahead of the text: a group byte, then a data length.
    const std::size_t added =
        (format & flags.grouped ? 1 : 0) + (format & flags.data_length ? 4 : 0);
    if (added > data.size()) return std::nullopt;
    return Id3v2TextValue(data.substr(added));
  }

  int version_;
  bool tag_unsynchronised_;
  FrameLayout layout_;
  std::string resynchronised_;
  std::string_view body_;
  std::size_t pos_ = 0;
};

}  // namespace

Id3v2Header::Id3v2Header(std::string_view bytes) {
  if (bytes.size() < kSize || bytes.substr(0, 3) != "ID3") return;
  const int version = bytes[3];
  const std::string_view size = bytes.substr(6, 4);
  if (version < 2 || version > 4 || !IsSyncSafe(size)) return;
  version_ = version;
  flags_ = static_cast<std::uint8_t>(bytes[5]);
  declared_size_ = SyncSafeNumber(size);
}

std::size_t Id3v2Header::BodySize() const {
  return std::min(declared_size_, kMaxBodySize);
}

std::optional<Id3v2Names> ReadId3v2Names(const Id3v2Header& header, std::string_view body) {
  if (!header.IsTag()) return std::nullopt;
  // The 2.2 compression bit: nothing in such a tag can be read.
  if (header.Version() == 2 && header.HasExtendedHeader()) return std::nullopt;
  return FrameReader(header, body.substr(0, header.BodySize())).Names();
}

}  // namespace tb
