/*
 * Environment variables count only when they hold an absolute path. A folder made here is used
 * only after MakePrivateFolder accepts it, and when both candidates fail, the reasons for each end
 * up in one IoError.
 */
#include "platform/posix/posix_runtime_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/io_error.h"
#include "core/path_escape.h"
#include "platform/posix/posix_file_errors.h"

namespace tb::posix {
namespace {

std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // A relative or empty value counts as unset, so "" means there is no usable value.
  return value != nullptr && value[0] == '/' ? value : "";
}

std::string CacheHome() {
  const std::string cache = AbsoluteVariable("XDG_CACHE_HOME");
  if (!cache.empty()) return cache;
  std::string home = AbsoluteVariable("HOME");
  if (home.empty()) {
    const passwd* user = getpwuid(geteuid());
    // When HOME is unset or relative, the effective user's password entry gives the home folder.
    home = user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
  }
  return home.empty() ? "" : home + "/.cache";
}

}  // namespace

std::string MakePrivateFolder(const std::string& path) {
  // EEXIST is accepted because an existing entry is judged by the checks below.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return SystemErrorText(errno);
  struct stat info {};
  // lstat does not follow a link, so a link to a folder fails the S_ISDIR test.
  if (lstat(path.c_str(), &info) != 0) return SystemErrorText(errno);
  if (!S_ISDIR(info.st_mode)) return "it is not a folder";
  if (info.st_uid != geteuid()) return "it belongs to another user";
  // Any group or other permission bit rejects the folder: mode 0755 gives 0755 & 077 = 055.
  if ((info.st_mode & 077) != 0) return "other users have access to it";
  return "";
}

std::string RuntimeFolder() {
  const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
  if (!runtime.empty()) return runtime;
  std::string temporary = AbsoluteVariable("TMPDIR");
  if (temporary.empty()) temporary = "/tmp";
  // For effective uid 1000 and no TMPDIR, this is /tmp/tb-rename-1000.
  const std::string shared = temporary + "/tb-rename-" + std::to_string(geteuid());
  const std::string sharedProblem = MakePrivateFolder(shared);
  if (sharedProblem.empty()) return shared;
  const std::string cache = CacheHome();
  std::string cacheProblem = "there is no home folder";
  if (!cache.empty()) {
    // The cache folder itself may not exist yet; it is the user's own.
    mkdir(cache.c_str(), 0700);
    const std::string own = cache + "/tb-rename";
    cacheProblem = MakePrivateFolder(own);
    if (cacheProblem.empty()) return own;
  }
  throw IoError(EPERM,
                "cannot keep copies of tB-rename apart: there is no private folder for "
                "their locks (" +
                    CoreTextOfUtf8(shared) + ": " + sharedProblem + "; " +
                    CoreTextOfUtf8(cache.empty() ? "~/.cache" : cache + "/tb-rename") + ": " +
                    cacheProblem + ")");
}

}  // namespace tb::posix
