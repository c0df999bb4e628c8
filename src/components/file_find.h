#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "components/match.h"
#include "core/file_system.h"

namespace tb {

// Never raised itself: the common base by which callers catch the others.
class EFileFind : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A start directory could not be entered.
class EFileFindChDir : public EFileFind {
 public:
  using EFileFind::EFileFind;
};

// Memory or file handles ran out while a found file was tested or added.
class EFileFindOutOfResources : public EFileFind {
 public:
  using EFileFind::EFileFind;
};

// Collects the full paths of the files matching one or more masks in one or
// more start directories, optionally with all their sub-directories. The
// search only asks the file layer for listings of folders: it changes
// nothing, and a start directory is reported as the layer reaches it
// (FolderPath).
class TFileFind {
 public:
  explicit TFileFind(FileSystem& file_system);

  // ";"-separated masks; empty pieces are dropped, blanks are kept.
  std::string FilePattern() const;
  void SetFilePattern(const std::string& patterns);
  // ";"-separated directories, each without one trailing separator.
  std::string StartDir() const;
  void SetStartDir(const std::string& dirs);
  // In the order found: by start directory, then by mask, then depth first
  // with a directory's own files before those of its sub-directories.
  std::vector<std::string>& FilesFound() { return files_found_; }
  void SetFilesFound(const std::vector<std::string>& files) { files_found_ = files; }
  // Files of the folders searched left under a temporary name by a change
  // of case cut short (core/temporary_name.h), whatever the masks; the
  // batch puts them back (FileSystem::PutBackTemporaries).
  const std::vector<std::string>& TemporariesFound() const { return temporaries_found_; }
  // Files matching a mask whose names have no Windows-1252 form, in the
  // escaped core form (core/path_escape.h): never found, only to be named.
  const std::vector<std::string>& NamesOutsideCodePage() const { return names_outside_code_page_; }
  bool Recursive() const { return recursive_; }
  void SetRecursive(bool recursive) { recursive_ = recursive; }

  // The content filter: with MatchEnabled and a MatchString, a file is kept
  // only when a line of its text contains a match.
  bool MatchEnabled() const { return match_enabled_; }
  void SetMatchEnabled(bool enabled) { match_enabled_ = enabled; }
  const std::string& MatchString() const { return match_string_; }
  void SetMatchString(const std::string& pattern) { match_string_ = pattern; }
  bool MatchCaseSensitive() const { return match_case_sensitive_; }
  void SetMatchCaseSensitive(bool sensitive) { match_case_sensitive_ = sensitive; }

  // Raises EFileFindChDir for a start directory that cannot be entered,
  // EFileFindOutOfResources, or the file layer's IoError; FilesFound keeps
  // what was collected until then.
  void Execute();

 private:
  // Lists the temporaries on the first mask only, so each comes once.
  void SearchDirectory(const std::string& start, const std::string& mask, bool first_mask);
  void AddFilesOf(const std::string& folder, const std::string& mask, bool first_mask);
  std::string WithSeparator(const std::string& folder) const;
  void AddFound(std::string path);

  FileSystem& file_system_;
  std::vector<std::string> masks_;
  std::vector<std::string> files_found_;
  std::vector<std::string> temporaries_found_;
  std::vector<std::string> names_outside_code_page_;
  bool match_case_sensitive_ = false;
  bool match_enabled_ = false;
  std::string match_string_;
  bool recursive_ = true;
  std::vector<std::string> start_dirs_;
  TMatch match_;
};

}  // namespace tb
