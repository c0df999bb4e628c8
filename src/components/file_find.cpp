#include "components/file_find.h"

#include <new>
#include <utility>

#include "components/brk_apart.h"
#include "core/io_error.h"
#include "core/paths.h"

namespace tb {
namespace {

constexpr char kOutOfResourcesMessage[] = "Trop de fichiers.";

std::vector<std::string> SplitList(const std::string& text) {
  TBrkApart splitter;
  splitter.SetBreakString(";");
  splitter.SetBaseString(text);
  splitter.Split();
  return splitter.StringList();
}

std::string JoinList(const std::vector<std::string>& list) {
  TBrkApart joiner;
  joiner.SetBreakString(";");
  joiner.SetStringList(list);
  joiner.Join();
  return joiner.BaseString();
}

}  // namespace

TFileFind::TFileFind(FileSystem& file_system) : file_system_(file_system), match_(file_system) {
  match_.SetSourceIsFile(true);
}

std::string TFileFind::FilePattern() const {
  return JoinList(masks_);
}

void TFileFind::SetFilePattern(const std::string& patterns) {
  masks_ = SplitList(patterns);
}

std::string TFileFind::StartDir() const {
  return JoinList(start_dirs_);
}

void TFileFind::SetStartDir(const std::string& dirs) {
  start_dirs_.clear();
  for (const std::string& dir : SplitList(dirs)) {
    start_dirs_.push_back(TrimTrailingBackslash(dir, file_system_.Separator()));
  }
}

void TFileFind::Execute() {
  files_found_.clear();
  match_.SetCaseSensitive(match_case_sensitive_);
  match_.SetPattern(match_string_);
  for (const std::string& dir : start_dirs_) {
    try {
      file_system_.SetCurrentDirectory(dir);
    } catch (const IoError& error) {
      throw EFileFindChDir(error.what());
    }
    for (const std::string& mask : masks_) SearchDirectory(mask);
  }
}

void TFileFind::SearchDirectory(const std::string& mask) {
  AddFilesOfCurrentDirectory(mask);
  if (!recursive_) return;
  // Depth first through an explicit stack rather than by recursion, so that
  // no depth of folders can exhaust the call stack.
  struct Pending {
    std::vector<std::string> names;
    std::size_t next = 0;
  };
  std::vector<Pending> pending;
  pending.push_back({file_system_.FindSubdirectories()});
  while (!pending.empty()) {
    Pending& top = pending.back();
    if (top.next == top.names.size()) {
      pending.pop_back();
      if (!pending.empty()) file_system_.SetCurrentDirectory("..");
      continue;
    }
    if (!EnterSubdirectory(top.names[top.next++])) continue;
    AddFilesOfCurrentDirectory(mask);
    pending.push_back({file_system_.FindSubdirectories()});
  }
}

bool TFileFind::EnterSubdirectory(const std::string& name) {
  try {
    file_system_.SetCurrentDirectory(name);
    return true;
  } catch (const IoError&) {
    // Swapped for a link or a file since it was listed: no folder of the
    // search any more.
    std::string path = file_system_.CurrentDirectory();
    if (path.empty() || path.back() != file_system_.Separator()) path += file_system_.Separator();
    if (file_system_.KindOf(path + name) != PathKind::kFolder) return false;
    throw;
  }
}

void TFileFind::AddFilesOfCurrentDirectory(const std::string& mask) {
  const char separator = file_system_.Separator();
  std::string prefix = file_system_.CurrentDirectory();
  if (prefix.empty() || prefix.back() != separator) prefix += separator;
  for (const std::string& name : file_system_.FindFiles(mask)) AddFound(JoinPath(prefix, name));
}

void TFileFind::AddFound(std::string path) {
  try {
    if (match_enabled_ && !match_string_.empty()) {
      match_.SourceFiles() = {path};
      if (!match_.Matches()) return;
    }
    files_found_.push_back(std::move(path));
  } catch (const std::bad_alloc&) {
    throw EFileFindOutOfResources(kOutOfResourcesMessage);
  } catch (const IoError& error) {
    if (error.OutOfResources()) throw EFileFindOutOfResources(kOutOfResourcesMessage);
    throw;
  }
}

}  // namespace tb
