#include "platform/posix/reg_file_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "platform/posix/posix_file_errors.h"
#include "platform/posix/reg_atomic_file.h"
#include "platform/posix/reg_file_watch.h"
#include "platform/posix/unique_fd.h"
#include "registry/reg_text.h"
#include "registry/tree_registry_store.h"

namespace tb::posix {
namespace {

// Far more than any settings file holds; a link to a device or a huge file
// must not fill the memory.
constexpr off_t kLargestStoreFile = 16 * 1024 * 1024;
constexpr char kStoreTooLarge[] = "it is larger than 16 MB";

// What tells one version of the file from the next without reading it.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};

class FileBacking : public RegistryBacking {
 public:
  explicit FileBacking(std::string path) : path_(std::move(path)), watch_(path_) {}

  const RegistryTree& Current() override {
    Refresh(false);
    return parsed_.tree;
  }

  void Modify(const std::function<bool(RegistryTree&)>& change) override {
    CreateFolder();
    std::optional<ProcessLock> lock;
    try {
      lock.emplace(path_ + ".lock");
    } catch (const std::runtime_error& error) {
      throw ERegistryStoreUnwritable(error.what());
    }
    // Another process may have written since the last read; its stamp can
    // look unchanged within one clock tick, so read it again in any case.
    Refresh(true);
    if (!unreadable_.empty()) throw ERegistryStoreUnwritable(unreadable_);
    if (parsed_.problem) {
      throw ERegistryException(ProblemLine() +
                               "; the file is left unchanged until it is corrected");
    }
    RegistryTree changed = parsed_.tree;
    if (!change(changed)) return;
    const std::string text = FormatRegText(changed);
    // A store the next start could not read would switch every setting off.
    if (text.size() > static_cast<std::size_t>(kLargestStoreFile)) {
      throw ERegistryStoreUnwritable("cannot write " + path_ +
                                     ": the settings would take more than the 16 MB that can be "
                                     "read back, so the file is left unchanged");
    }
    try {
      ReplaceFileAtomically(ReplacedFile(), text);
    } catch (const std::runtime_error& error) {
      throw ERegistryStoreUnwritable(error.what());
    }
    parsed_.tree = std::move(changed);
    TreeReplaced();
    stamp_ = StampOf();
  }

  // Within steady reads only the first read looks for another process's
  // change: the word lists, read for every file renamed, then cost no
  // system call each.
  void BeginSteadyReads() override {
    if (steady_depth_++ == 0) looked_while_steady_ = false;
  }
  void EndSteadyReads() override { --steady_depth_; }

  std::optional<RegistryStoreProblem> Problem() override {
    Refresh(false);
    if (!unreadable_.empty()) {
      return RegistryStoreProblem{RegistryStoreProblem::Kind::Unreadable, unreadable_};
    }
    if (!parsed_.problem) return std::nullopt;
    return RegistryStoreProblem{
        RegistryStoreProblem::Kind::Damaged,
        ProblemLine() +
            ". Correct that line (the file is UTF-16LE with a byte-order mark, "
            "UTF-8, or REGEDIT4), or remove the file to start again without settings."};
  }

 private:
  std::string ProblemLine() const {
    return path_ + ", line " + std::to_string(parsed_.problem->line) + ": " +
           parsed_.problem->message;
  }

  FileStamp StampOf() const {
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
  }

  // A store file that is a link (kept with the user's other settings, say)
  // stays one: the file it points to is replaced.
  std::string ReplacedFile() const {
    std::error_code error;
    const auto target = std::filesystem::canonical(path_, error);
    return error ? path_ : target.string();
  }

  void Refresh(bool always) {
    if (!always && steady_depth_ > 0 && looked_while_steady_) return;
    looked_while_steady_ = true;
    const bool mayHaveChanged = watch_.MayHaveChanged();
    if (loaded_ && !always && !mayHaveChanged) return;
    const FileStamp stamp = StampOf();
    if (loaded_ && !always && stamp == stamp_) return;
    loaded_ = true;
    watch_.FileChanged();
    TreeReplaced();
    stamp_ = stamp;
    unreadable_.clear();
    if (!stamp.exists) {
      parsed_ = {};
      return;
    }
    std::string bytes;
    if (!ReadWholeFile(bytes)) {
      parsed_ = {};
      return;
    }
    parsed_ = ParseRegText(bytes);
  }

  // Non-blocking, so that a FIFO put in the file's place cannot hold the
  // program up; only a regular file is read.
  bool ReadWholeFile(std::string& bytes) {
    const UniqueFd fd(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) return Unreadable(SystemErrorText(errno));
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0) return Unreadable(SystemErrorText(errno));
    if (!S_ISREG(info.st_mode)) return Unreadable("it is not a regular file");
    if (info.st_size > kLargestStoreFile) return Unreadable(kStoreTooLarge);
    char buffer[65536];
    while (true) {
      const ssize_t count = read(fd.Get(), buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return Unreadable(SystemErrorText(errno));
      if (count == 0) return true;
      bytes.append(buffer, static_cast<std::size_t>(count));
      // It may still be growing.
      if (bytes.size() > static_cast<std::size_t>(kLargestStoreFile))
        return Unreadable(kStoreTooLarge);
    }
  }

  bool Unreadable(const std::string& reason) {
    unreadable_ = "cannot read " + path_ + ": " + reason;
    return false;
  }

  void CreateFolder() {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    if (error) {
      throw ERegistryStoreUnwritable("cannot create the folder of " + path_ + ": " +
                                     error.message());
    }
  }

  std::string path_;
  RegFileWatch watch_;
  bool loaded_ = false;
  FileStamp stamp_;
  ParsedRegText parsed_;
  std::string unreadable_;
  int steady_depth_ = 0;
  bool looked_while_steady_ = false;
};

}  // namespace

std::string DefaultRegistryFilePath() {
  std::string base;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* user = getpwuid(getuid());
      home = user != nullptr ? user->pw_dir : "/";
    }
    base = std::string(home) + "/.config";
  }
  return base + "/tb-rename/registry.reg";
}

std::unique_ptr<RegistryStore> MakeFileRegistryStore(const std::string& path) {
  return std::make_unique<TreeRegistryStore>(std::make_shared<FileBacking>(path));
}

}  // namespace tb::posix

namespace tb {

std::unique_ptr<RegistryStore> MakePlatformRegistryStore() {
  return posix::MakeFileRegistryStore(posix::DefaultRegistryFilePath());
}

}  // namespace tb
