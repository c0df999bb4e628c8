// The ID3v1 record over arbitrary last bytes and field texts: always 128
// bytes, a field reads back as written (cut to its width, ended by its first
// NUL byte, padding trimmed), and writing one field leaves every other byte
// alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "mp3/id3v1_record.h"

namespace {

// What a field holds: up to its first NUL byte, without the bytes 0 to 32
// that pad it at either end.
std::string Trimmed(std::string text) {
  text = text.substr(0, text.find('\0'));
  const auto padding = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && padding(text[begin])) ++begin;
  while (end > begin && padding(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

constexpr tb::Id3v1Field kFields[] = {tb::Id3v1Record::kTitle, tb::Id3v1Record::kArtist,
                                      tb::Id3v1Record::kAlbum, tb::Id3v1Record::kYear,
                                      tb::Id3v1Record::kComment};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const tb::Id3v1Field field = kFields[data.ConsumeIntegralInRange<std::size_t>(0, 4)];
  const std::string text = data.ConsumeRandomLengthString(64);
  const std::string last = data.ConsumeRemainingBytesAsString();

  tb::Id3v1Record record(last);
  const std::string before = record.Bytes();
  if (before.size() != tb::Id3v1Record::kSize) std::abort();
  if (record.HasMarker() != (before.compare(0, 3, "TAG") == 0)) std::abort();
  for (const tb::Id3v1Field each : kFields) {
    if (record.Field(each) != Trimmed(before.substr(each.offset, each.width))) std::abort();
  }

  record.SetField(field, text);
  const std::string after = record.Bytes();
  if (after.size() != tb::Id3v1Record::kSize) std::abort();
  if (record.Field(field) != Trimmed(text.substr(0, field.width))) std::abort();
  for (std::size_t i = 0; i < after.size(); ++i) {
    const bool inField = i >= field.offset && i < field.offset + field.width;
    if (!inField && after[i] != before[i]) std::abort();
  }
  return 0;
}
