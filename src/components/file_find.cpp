/*
 * Gathers matching file paths for each start directory and mask. Execute resolves each start
 * folder, SearchDirectory walks it (and its sub-folders when Recursive), and AddFilesOf turns each
 * listing into full paths. AddFound keeps a path only after the optional content test of the
 * shared TMatch. Temporaries and names outside the code page are gathered alongside. The
 * ";"-separated properties are split into vectors when set and joined again when read.
 */
#include "components/file_find.h"

#include <algorithm>
#include <new>
#include <utility>

#include "components/brk_apart.h"
#include "core/io_error.h"
#include "core/paths.h"

namespace tb {
namespace {

constexpr char kOutOfResourcesMessage[] = "Trop de fichiers.";

// Empty pieces are dropped because the splitter's AllowEmptyString stays false: "*.mp3;;*.txt"
// gives two masks.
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
  // Found files are tested by their content, so the matcher reads its sources as file paths.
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
  temporaries_found_.clear();
  names_outside_code_page_.clear();
  // Copied in at every run, so property changes made between runs take effect.
  match_.SetCaseSensitive(match_case_sensitive_);
  match_.SetPattern(match_string_);
  for (const std::string& dir : start_dirs_) {
    std::string start;
    try {
      start = file_system_.FolderPath(dir);
    } catch (const IoError& error) {
      // Only FolderPath failures become EFileFindChDir; IoErrors from the listings below pass
      // through as they are.
      throw EFileFindChDir(error.what());
    }
    // Each mask searches the whole tree again; only the first records temporaries, so they are not
    // listed twice.
    for (std::size_t i = 0; i < masks_.size(); ++i) SearchDirectory(start, masks_[i], i == 0);
  }
}

void TFileFind::SearchDirectory(const std::string& start, const std::string& mask,
                                bool first_mask) {
  AddFilesOf(start, mask, first_mask);
  if (!recursive_) return;
  // Depth first through an explicit stack rather than by recursion, so that
  // no depth of folders can exhaust the call stack.
  struct Pending {
    std::string folder;
    std::vector<std::string> names;
    std::size_t next = 0;
  };
  std::vector<Pending> pending;
  // Each entry holds a folder's sub-folder names and the index of the next one to visit; a
  // folder's files are added before its sub-folders are pushed, which gives depth-first order.
  pending.push_back({start, file_system_.ListSubfolders(start)});
  while (!pending.empty()) {
    Pending& top = pending.back();
    if (top.next == top.names.size()) {
      pending.pop_back();
      continue;
    }
    const std::string folder = JoinPath(WithSeparator(top.folder), top.names[top.next++]);
    std::vector<std::string> subfolders;
    try {
      subfolders = file_system_.ListSubfolders(folder);
    } catch (const IoError&) {
      // Swapped for a link or a file since it was listed: no folder of the
      // search any more.
      if (file_system_.KindOf(folder) != PathKind::kFolder) continue;
      throw;
    }
    AddFilesOf(folder, mask, first_mask);
    pending.push_back({folder, std::move(subfolders)});
  }
}

std::string TFileFind::WithSeparator(const std::string& folder) const {
  const char separator = file_system_.Separator();
  // Adds a separator only when one is missing: with "\", "C:\" stays as it is and "C:\music"
  // becomes "C:\music\".
  return folder.empty() || folder.back() != separator ? folder + separator : folder;
}

void TFileFind::AddFilesOf(const std::string& folder, const std::string& mask, bool first_mask) {
  const std::string prefix = WithSeparator(folder);
  FolderListing listing = file_system_.ListFiles(folder, mask);
  if (first_mask) {
    for (const std::string& name : listing.temporaries) {
      temporaries_found_.push_back(JoinPath(prefix, name));
    }
  }
  for (const std::string& name : listing.outsideCodePage) {
    std::string path = JoinPath(prefix, name);
    // A path already noted under an earlier mask is not listed again.
    if (std::find(names_outside_code_page_.begin(), names_outside_code_page_.end(), path) ==
        names_outside_code_page_.end()) {
      names_outside_code_page_.push_back(std::move(path));
    }
  }
  for (const std::string& name : listing.files) AddFound(JoinPath(prefix, name));
}

void TFileFind::AddFound(std::string path) {
  try {
    if (match_enabled_ && !match_string_.empty()) {
      // Set through SourceFiles rather than SetSource, so a path holding a ";" stays whole.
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
