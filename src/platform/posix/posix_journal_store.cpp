#include "platform/posix/posix_journal_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/path_escape.h"
#include "platform/platform.h"
#include "platform/posix/posix_file_errors.h"
#include "platform/posix/reg_file_store.h"

namespace tb::posix {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

class FileJournalAppender : public JournalAppender {
 public:
  FileJournalAppender(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  void Append(const std::string& text) override {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t written = ::write(fd_.Get(), text.data() + done, text.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) Fail();
      done += static_cast<std::size_t>(written);
    }
    if (::fsync(fd_.Get()) != 0) Fail();
  }

 private:
  [[noreturn]] void Fail() const {
    ThrowIoError(errno, "cannot write the undo journal " + CoreTextOfUtf8(path_));
  }

  Descriptor fd_;
  std::string path_;
};

class FileJournalStore : public JournalStore {
 public:
  explicit FileJournalStore(std::string path) : path_(std::move(path)) {}

  std::string Location() const override { return path_; }

  // A new journal's name is on the disk before anything relies on it.
  std::unique_ptr<JournalAppender> Replace() override {
    const std::string folder = FolderOf(path_);
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
      ::mkdir(folder.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(folder.c_str(), 0700);
    auto appender = Open(O_WRONLY | O_CREAT | O_TRUNC);
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0 || ::fsync(directory.Get()) != 0) {
      ThrowIoError(errno, "cannot write the undo journal " + CoreTextOfUtf8(path_));
    }
    return appender;
  }

  std::unique_ptr<JournalAppender> Extend() override { return Open(O_WRONLY | O_APPEND); }

  std::optional<std::string> Read() override {
    const Descriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0 && errno == ENOENT) return std::nullopt;
    const std::string what = "cannot read the undo journal " + CoreTextOfUtf8(path_);
    if (fd.Get() < 0) ThrowIoError(errno, what);
    std::string text;
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ThrowIoError(errno, what);
      if (got == 0) return text;
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }

 private:
  std::unique_ptr<JournalAppender> Open(int flags) {
    const int fd = ::open(path_.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) ThrowIoError(errno, "cannot open the undo journal " + CoreTextOfUtf8(path_));
    return std::make_unique<FileJournalAppender>(fd, path_);
  }

  std::string path_;
};

}  // namespace

std::unique_ptr<JournalStore> MakeFileJournalStore(const std::string& path) {
  return std::make_unique<FileJournalStore>(path);
}

std::string DefaultJournalFilePath() {
  return FolderOf(DefaultRegistryFilePath()) + "/undo.journal";
}

}  // namespace tb::posix

namespace tb {

std::unique_ptr<JournalStore> MakePlatformJournalStore() {
  return posix::MakeFileJournalStore(posix::DefaultJournalFilePath());
}

}  // namespace tb
