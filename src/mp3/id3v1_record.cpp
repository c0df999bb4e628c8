/*
 * Keeps a tag as exactly 128 raw bytes, which fields read and overwrite in place.
 */
#include "mp3/id3v1_record.h"

#include "core/windows1252.h"

namespace tb {
namespace {

constexpr const char* kMarker = "TAG";

}  // namespace

Id3v1Record::Id3v1Record() : bytes_(std::string(kMarker) + std::string(kSize - 3, ' ')) {}

Id3v1Record::Id3v1Record(std::string bytes) : bytes_(std::move(bytes)) {
  // Also cuts longer input, so bytes_ stays kSize long and every field offset exists.
  bytes_.resize(kSize);
}

bool Id3v1Record::HasMarker() const {
  return bytes_.compare(0, 3, kMarker) == 0;
}

std::string Id3v1Record::Field(Id3v1Field field) const {
  const std::string text = bytes_.substr(field.offset, field.width);
  // Without a zero byte, find gives npos and the whole field is kept.
  return Trim(text.substr(0, text.find('\0')));
}

void Id3v1Record::SetField(Id3v1Field field, const std::string& text) {
  std::string padded = text.substr(0, field.width);
  padded.resize(field.width, ' ');
  bytes_.replace(field.offset, field.width, padded);
}

}  // namespace tb
