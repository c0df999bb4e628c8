#include "mp3/bitrate_probe.h"

#include <array>
#include <cstdint>

#include "core/io_error.h"
#include "mp3/file_too_short.h"

namespace tb {
namespace {

struct SumText {
  int sum;
  const char* text;
};

constexpr std::array<SumText, 14> kSumTexts{{
    {243, "8kbps"},
    {259, "16kbps"},
    {291, "32kbps,stereo"},
    {307, "32kbps,mono"},
    {315, "56kbps,mono"},
    {331, "64kbps,mono"},
    {355, "56kbps,stereo"},
    {362, "96kbps,stereo"},
    {363, "96kbps,mono"},
    {371, "64kbps,stereo"},
    {378, "112kbps"},
    {379, "112kbps"},
    {394, kNotLowBitrate},
    {395, kNotLowBitrate},
}};

constexpr std::size_t kProbeSize = 3;

}  // namespace

std::string BitrateTextOfSum(int sum) {
  for (const SumText& entry : kSumTexts) {
    if (entry.sum == sum) return entry.text;
  }
  return kNotLowBitrate;
}

std::string ProbeBitrate(FileSystem& files, const std::string& path) {
  try {
    const auto file = files.OpenBinary(path, OpenMode::ReadOnly);
    std::string bytes;
    try {
      bytes = file->ReadBytes(kProbeSize);
    } catch (const IoError&) {
      // The size is asked only now, so that the probe of a whole folder
      // costs one read per file: a short file is told by its size.
      const std::int64_t size = file->Size();
      if (size < static_cast<std::int64_t>(kProbeSize)) throw FileTooShort(size);
      throw;
    }
    file->Close();
    return BitrateTextOfSum(static_cast<unsigned char>(bytes[1]) +
                            static_cast<unsigned char>(bytes[2]));
  } catch (const IoError& error) {
    throw IoError(error.Code(), "cannot read the bitrate of '" + path + "': " + error.what());
  }
}

}  // namespace tb
