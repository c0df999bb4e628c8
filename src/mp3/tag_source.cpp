#include "mp3/tag_source.h"

#include <cerrno>
#include <optional>

#include "core/io_error.h"
#include "core/name_extension.h"
#include "mp3/id3v1_record.h"

namespace tb {
namespace {

// Clears a read-only attribute for as long as the file is open for writing
// and puts back exactly what was there, also when reading fails.
class WritableWhileOpen {
 public:
  WritableWhileOpen(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {
    const std::int64_t attributes = files_.GetAttributes(path_);
    if (attributes >= 0 && (attributes & attr::kReadOnly)) {
      saved_ = static_cast<std::uint32_t>(attributes);
      changed_ = files_.SetAttributes(path_, *saved_ & ~attr::kReadOnly);
    }
  }
  ~WritableWhileOpen() {
    if (changed_) files_.SetAttributes(path_, *saved_);
  }
  WritableWhileOpen(const WritableWhileOpen&) = delete;
  WritableWhileOpen& operator=(const WritableWhileOpen&) = delete;

 private:
  FileSystem& files_;
  std::string path_;
  std::optional<std::uint32_t> saved_;
  bool changed_ = false;
};

Id3v1Record ReadLastRecord(FileSystem& files, const std::string& path) {
  WritableWhileOpen writable(files, path);
  auto file = files.OpenBinary(path, OpenMode::ReadWrite);
  const std::int64_t size = file->Size();
  if (size < static_cast<std::int64_t>(Id3v1Record::kSize)) {
    throw IoError(EINVAL, "the file is only " + std::to_string(size) +
                              (size == 1 ? " byte long" : " bytes long"));
  }
  file->Seek(size - static_cast<std::int64_t>(Id3v1Record::kSize));
  Id3v1Record record(file->ReadBytes(Id3v1Record::kSize));
  file->Close();
  return record;
}

}  // namespace

std::string NameFromTag(FileSystem& files, const std::string& folder, const std::string& name) {
  const std::string path = folder + name;
  std::string artist;
  std::string title;
  try {
    const Id3v1Record record = ReadLastRecord(files, path);
    if (record.HasMarker()) {
      artist = record.Field(Id3v1Record::kArtist);
      title = record.Field(Id3v1Record::kTitle);
    }
  } catch (const IoError& error) {
    throw IoError(error.Code(), "Cannot read the ID3v1 tag of '" + path + "': " + error.what());
  }
  return artist + " - " + title + ExtensionWithDot(name);
}

}  // namespace tb
