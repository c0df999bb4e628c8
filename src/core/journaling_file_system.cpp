#include "core/journaling_file_system.h"

#include <algorithm>

#include "core/paths.h"
#include "core/windows1252.h"

namespace tb {

// Journals each write and cut with what it replaces, read just before. One
// that changes nothing (a tag written as it was) is not journaled, so that a
// copy started after another on the same folder keeps the first's journal.
class JournalingBinaryFile : public BinaryFile {
 public:
  JournalingBinaryFile(JournalingFileSystem& files, std::unique_ptr<BinaryFile> below,
                       std::string path)
      : files_(files), below_(std::move(below)), path_(std::move(path)) {}

  std::int64_t Size() override { return below_->Size(); }
  void Seek(std::int64_t offset) override {
    below_->Seek(offset);
    position_ = offset;
  }
  std::string ReadBytes(std::size_t count) override {
    std::string bytes = below_->ReadBytes(count);
    position_ += static_cast<std::int64_t>(count);
    return bytes;
  }

  void WriteBytes(const std::string& bytes) override {
    const std::int64_t size = below_->Size();
    JournalRecord record = WriteRecord(path_, position_, size,
                                       BytesUpTo(std::min(size, position_ + Length(bytes))), bytes);
    if (record.before == bytes) {
      below_->WriteBytes(bytes);
    } else {
      Journaled(record, [&] { below_->WriteBytes(bytes); });
    }
    position_ += Length(bytes);
  }

  void Truncate() override {
    const std::int64_t size = below_->Size();
    if (position_ == size) return below_->Truncate();
    Journaled(CutRecord(path_, position_, size, BytesUpTo(size)), [&] { below_->Truncate(); });
  }

  void Close() override { below_->Close(); }
  std::int64_t LinkCount() override { return below_->LinkCount(); }

 private:
  static std::int64_t Length(const std::string& bytes) {
    return static_cast<std::int64_t>(bytes.size());
  }

  // The bytes from the position up to end, leaving the position where it is.
  std::string BytesUpTo(std::int64_t end) {
    if (end <= position_) return "";
    std::string bytes = below_->ReadBytes(static_cast<std::size_t>(end - position_));
    below_->Seek(position_);
    return bytes;
  }

  template <typename Operation>
  void Journaled(const JournalRecord& record, Operation operation) {
    files_.Append(JournalLine(record));
    try {
      operation();
    } catch (...) {
      files_.Append(JournalFailedLine());
      throw;
    }
    files_.Done();
  }

  JournalingFileSystem& files_;
  std::unique_ptr<BinaryFile> below_;
  const std::string path_;
  std::int64_t position_ = 0;
};

JournalingFileSystem::JournalingFileSystem(FileSystem& below, JournalStore& journal,
                                           std::string startFolder, std::size_t linesPerSync)
    : below_(below),
      store_(journal),
      start_folder_(std::move(startFolder)),
      lines_per_sync_(linesPerSync) {}

void JournalingFileSystem::Append(const std::string& lines) {
  if (!journal_) {
    journal_ = store_.Replace();
    journal_->Append(JournalHeaderLines(start_folder_));
  }
  journal_->Append(lines);
  // Until the new journal has taken the last one's place, its lines reach the
  // disk before their change: taking over right after the first change is
  // then a rename alone, and a kill between the two finds the change made
  // and the journal without it for no longer than that.
  if (!taken_over_) {
    journal_->Sync();
    lines_since_sync_ = 0;
    return;
  }
  lines_since_sync_ += static_cast<std::size_t>(std::ranges::count(lines, '\n'));
  if (lines_since_sync_ < lines_per_sync_) return;
  journal_->Sync();
  lines_since_sync_ = 0;
}

void JournalingFileSystem::Done() {
  if (taken_over_) return;
  journal_->TakeOver();
  taken_over_ = true;
}

bool JournalingFileSystem::IsTaken(const std::string& source, const std::string& target) {
  const bool caseOnly = UpperCase(source) == UpperCase(target) &&
                        (below_.Separator() == '\\' || below_.IsSameFile(source, target));
  return !caseOnly && (below_.FileExists(target) || IsDirectory(target));
}

bool JournalingFileSystem::IsDirectory(const std::string& path) {
  const std::int64_t attributes = below_.GetAttributes(path);
  return attributes >= 0 && (attributes & attr::kDirectory) != 0;
}

char JournalingFileSystem::Separator() const {
  return below_.Separator();
}

std::unique_ptr<BinaryFile> JournalingFileSystem::OpenBinary(const std::string& path,
                                                             OpenMode mode) {
  auto file = below_.OpenBinary(path, mode);
  if (mode == OpenMode::ReadOnly) return file;
  return std::make_unique<JournalingBinaryFile>(*this, std::move(file), below_.AbsolutePath(path));
}

std::unique_ptr<TextFile> JournalingFileSystem::OpenText(const std::string& path) {
  return below_.OpenText(path);
}

std::int64_t JournalingFileSystem::GetAttributes(const std::string& path) {
  return below_.GetAttributes(path);
}

// A batch sets back every attribute it changes before the file is done.
bool JournalingFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  return below_.SetAttributes(path, attributes);
}

bool JournalingFileSystem::FileExists(const std::string& path) {
  return below_.FileExists(path);
}

void JournalingFileSystem::ConfineTo(const std::string& folder) {
  below_.ConfineTo(folder);
  if (folder.empty() || journal_) return;
  const char separator = below_.Separator();
  start_folder_ = folder.ends_with(separator) ? folder : folder + separator;
}

PathKind JournalingFileSystem::KindOf(const std::string& path) {
  return below_.KindOf(path);
}

bool JournalingFileSystem::IsValidFolderName(const std::string& name) const {
  return below_.IsValidFolderName(name);
}

bool JournalingFileSystem::NameFits(const std::string& name) const {
  return below_.NameFits(name);
}

// A rename to the very same name changes nothing, and one onto a name that
// is taken fails, as nothing is replaced: until the journal has taken the
// last one's place, neither is journaled, so that a batch whose only renames
// collide keeps the journal of the one before. Should the name have come free
// meanwhile, the rename is journaled after all. Once the journal has taken
// over, a rename onto a taken name is journaled and marked failed as any
// other, which spares two look-ups a rename; killed before the mark, its
// undo finds the old name still taken and leaves both files be.
RenameResult JournalingFileSystem::RenameFile(const std::string& from, const std::string& to) {
  const std::string source = below_.AbsolutePath(from);
  const std::string target = below_.AbsolutePath(to);
  if (source == target) return below_.RenameFile(from, to);
  const std::string line = JournalLine(RenameRecord(source, target));
  if (!taken_over_ && IsTaken(source, target)) {
    RenameResult result = below_.RenameFile(from, to);
    if (!result) return result;
    Append(line);
    Done();
    return result;
  }
  Append(line);
  RenameResult result = below_.RenameFile(from, to);
  if (result) {
    Done();
    return result;
  }
  Append(JournalFailedLine());
  return result;
}

bool JournalingFileSystem::MayRename(const std::string& path) {
  return below_.MayRename(path);
}

bool JournalingFileSystem::IsSameFile(const std::string& a, const std::string& b) {
  return below_.IsSameFile(a, b);
}

void JournalingFileSystem::BeginRenames() {
  below_.BeginRenames();
}

void JournalingFileSystem::EndRenames() {
  below_.EndRenames();
}

// Only the folders missing now are the batch's own, parents first.
void JournalingFileSystem::ForceDirectoryPath(const std::string& dir) {
  const char separator = below_.Separator();
  std::string lines;
  for (std::string folder = TrimTrailingBackslash(below_.AbsolutePath(dir), separator);
       !folder.empty() && !IsDirectory(folder);) {
    lines.insert(0, JournalLine(FolderRecord(folder)));
    const std::string parent = TrimTrailingBackslash(DirectoryPart(folder, separator), separator);
    if (parent == folder) break;
    folder = parent;
  }
  if (lines.empty()) return below_.ForceDirectoryPath(dir);
  Append(lines);
  below_.ForceDirectoryPath(dir);
  Done();
}

bool JournalingFileSystem::RemoveEmptyDirectory(const std::string& dir) {
  return below_.RemoveEmptyDirectory(dir);
}

std::string JournalingFileSystem::FolderPath(const std::string& dir) {
  return below_.FolderPath(dir);
}

FolderListing JournalingFileSystem::ListFiles(const std::string& folder, const std::string& mask) {
  return below_.ListFiles(folder, mask);
}

std::vector<std::string> JournalingFileSystem::ListSubfolders(const std::string& folder) {
  return below_.ListSubfolders(folder);
}

std::vector<std::string> JournalingFileSystem::PutBackTemporaries(const std::string& folder) {
  return below_.PutBackTemporaries(folder);
}

std::string JournalingFileSystem::AbsolutePath(const std::string& path) {
  return below_.AbsolutePath(path);
}

}  // namespace tb
