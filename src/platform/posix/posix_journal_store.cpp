#include "platform/posix/posix_journal_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "core/path_escape.h"
#include "platform/platform.h"
#include "platform/posix/posix_file_errors.h"
#include "platform/posix/reg_file_store.h"
#include "platform/posix/unique_dir.h"
#include "platform/posix/unique_fd.h"

namespace tb::posix {
namespace {

// Far more than the journal of any batch; a journal swapped for a device
// must not fill the memory.
constexpr off_t kLargestJournal = off_t{256} * 1024 * 1024;
constexpr char kJournalTooLarge[] = "it is larger than 256 MB";

std::string ParentFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

constexpr char kPendingSuffix[] = ".new";

// The file a new journal is written to until it takes the journal's place;
// one a process, so that copies whose batches start together never write
// into one file.
std::string PendingPathOf(const std::string& path) {
  return path + kPendingSuffix + "-" + std::to_string(::getpid());
}

// Every new journal never taken over, of any copy, and one of the name an
// earlier version used.
void RemovePendingJournals(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string prefix = path.substr(slash + 1) + kPendingSuffix;
  UniqueFd fd(
      ::open(ParentFolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return;
  const UniqueDir folder(::fdopendir(fd.Get()));
  if (!folder) return;
  fd.Release();
  std::vector<std::string> pending;
  while (const dirent* entry = ::readdir(folder.get())) {
    if (std::string_view(entry->d_name).starts_with(prefix)) pending.push_back(entry->d_name);
  }
  for (const std::string& name : pending) ::unlinkat(::dirfd(folder.get()), name.c_str(), 0);
}

void SyncFolderOf(const std::string& path) {
  const UniqueFd folder(::open(ParentFolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder || ::fsync(folder.Get()) != 0) {
    ThrowIoError(errno, "cannot write the undo journal " + CoreTextOfUtf8(path));
  }
}

// Appends to the journal at path, or to a new one at its pending path until
// TakeOver renames it over the journal. A write() is in the kernel's page
// cache once it returns, which a killed process cannot take back; fsync,
// which waits for the disk, is left to Sync, TakeOver and closing.
class FileJournalAppender : public JournalAppender {
 public:
  FileJournalAppender(UniqueFd fd, std::string path, bool pending)
      : fd_(std::move(fd)), path_(std::move(path)), pending_(pending) {}
  // A new journal never taken over holds no change to keep.
  ~FileJournalAppender() override {
    if (!pending_) ::fsync(fd_.Get());
  }

  void Append(const std::string& text) override {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t written = ::write(fd_.Get(), text.data() + done, text.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) Fail();
      done += static_cast<std::size_t>(written);
    }
  }

  void Sync() override {
    if (::fsync(fd_.Get()) != 0) Fail();
  }

  // The new journal's lines are on the disk before its name replaces the
  // last one's, and the new name is on the disk before a change relies on it.
  void TakeOver() override {
    if (!pending_) return;
    Sync();
    if (::rename(PendingPathOf(path_).c_str(), path_.c_str()) != 0) Fail();
    SyncFolderOf(path_);
    pending_ = false;
  }

 private:
  [[noreturn]] void Fail() const {
    ThrowIoError(errno, "cannot write the undo journal " + CoreTextOfUtf8(path_));
  }

  UniqueFd fd_;
  std::string path_;
  bool pending_;
};

class FileJournalStore : public JournalStore {
 public:
  explicit FileJournalStore(std::string path) : path_(std::move(path)) {}

  std::string Location() const override { return path_; }

  std::unique_ptr<JournalAppender> Replace() override {
    const std::string folder = ParentFolderOf(path_);
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
      ::mkdir(folder.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(folder.c_str(), 0700);
    UniqueFd fd = Open(PendingPathOf(path_), O_WRONLY | O_CREAT, "cannot open the undo journal ");
    // Emptied only once it is known to be a file of its own.
    if (::ftruncate(fd.Get(), 0) != 0) Fail(errno, "cannot write the undo journal ");
    return std::make_unique<FileJournalAppender>(std::move(fd), path_, true);
  }

  std::unique_ptr<JournalAppender> Extend() override {
    UniqueFd fd = Open(path_, O_RDWR | O_APPEND, "cannot open the undo journal ");
    CutToLastWholeLine(fd.Get());
    return std::make_unique<FileJournalAppender>(std::move(fd), path_, false);
  }

  std::optional<std::string> Read() override {
    constexpr char what[] = "cannot read the undo journal ";
    const UniqueFd fd = Open(path_, O_RDONLY, what, true);
    if (!fd) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail(errno, what);
      if (got == 0) return text;
      text.append(buffer, static_cast<std::size_t>(got));
      // It may still be growing.
      if (text.size() > static_cast<std::size_t>(kLargestJournal))
        Fail(EFBIG, what, kJournalTooLarge);
    }
  }

  bool Remove() override {
    RemovePendingJournals(path_);
    const bool existed = ::unlink(path_.c_str()) == 0;
    if (!existed && errno != ENOENT) Fail(errno, "cannot remove the undo journal ");
    ::rmdir(ParentFolderOf(path_).c_str());
    return existed;
  }

 private:
  void CutToLastWholeLine(int fd) const {
    constexpr char what[] = "cannot write the undo journal ";
    struct stat info {};
    if (::fstat(fd, &info) != 0) Fail(errno, what);
    off_t end = info.st_size;
    char buffer[4096];
    while (end > 0) {
      const off_t start = std::max<off_t>(end - off_t{sizeof buffer}, 0);
      const auto wanted = static_cast<std::size_t>(end - start);
      if (::pread(fd, buffer, wanted, start) != static_cast<ssize_t>(wanted)) Fail(errno, what);
      const std::size_t lineEnd = std::string_view(buffer, wanted).rfind('\n');
      if (lineEnd != std::string_view::npos) {
        end = start + static_cast<off_t>(lineEnd) + 1;
        break;
      }
      end = start;
    }
    if (end < info.st_size && ::ftruncate(fd, end) != 0) Fail(errno, what);
  }

  [[noreturn]] void Fail(int code, const std::string& what) const {
    ThrowIoError(code, what + CoreTextOfUtf8(path_));
  }
  [[noreturn]] void Fail(int code, const std::string& what, const std::string& reason) const {
    ThrowIoError(code, what + CoreTextOfUtf8(path_), reason);
  }

  // Never through a link, and only a regular file, to read no larger than a
  // journal grows: a FIFO or device there would hang the program or fill
  // the memory.
  // Without optional, a missing journal raises too; with it, it is no file.
  UniqueFd Open(const std::string& path, int flags, const std::string& what,
                bool optional = false) const {
    UniqueFd fd(::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd && optional && errno == ENOENT) return fd;
    if (!fd && errno == ELOOP) Fail(errno, what, "it is a symbolic link");
    if (!fd && errno == ENXIO) Fail(errno, what, "it is not a regular file");
    if (!fd) Fail(errno, what);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Fail(errno, what);
    if (!S_ISREG(info.st_mode)) Fail(EINVAL, what, "it is not a regular file");
    const bool reading = (flags & O_ACCMODE) == O_RDONLY;
    if (reading && info.st_size > kLargestJournal) Fail(EFBIG, what, kJournalTooLarge);
    const int status = ::fcntl(fd.Get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0) Fail(errno, what);
    return fd;
  }

  std::string path_;
};

}  // namespace

std::unique_ptr<JournalStore> MakeFileJournalStore(const std::string& path) {
  return std::make_unique<FileJournalStore>(path);
}

std::string DefaultJournalFilePath() {
  return ParentFolderOf(DefaultRegistryFilePath()) + "/undo.journal";
}

}  // namespace tb::posix

namespace tb {

std::unique_ptr<JournalStore> MakePlatformJournalStore() {
  return posix::MakeFileJournalStore(posix::DefaultJournalFilePath());
}

}  // namespace tb
