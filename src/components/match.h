#pragma once

#include <string>
#include <vector>

#include "core/file_system.h"
#include "components/brk_apart.h"

namespace tb {

// Tells whether a text, or any line of some text files, contains a run that
// matches a pattern with "*" (any run) and "?" (one character).
class TMatch {
 public:
  explicit TMatch(FileSystem& file_system);

  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool sensitive) { case_sensitive_ = sensitive; }
  bool SourceIsFile() const { return source_is_file_; }
  void SetSourceIsFile(bool is_file) { source_is_file_ = is_file; }
  // Gives back what was written; stored wrapped in "*" so that matching is a
  // containment test.
  std::string Pattern() const;
  void SetPattern(const std::string& pattern);
  // In file mode the ";"-separated file list, otherwise the text itself.
  std::string Source();
  void SetSource(const std::string& source);
  // The file list itself, for a path that may hold a ";".
  std::vector<std::string>& SourceFiles() { return files_; }

  // In file mode reads every file of the list to its end (at most the first
  // 255 characters of each line count); raises IoError for a file that
  // cannot be read.
  bool Matches();

 private:
  bool WildcardMatch(const std::string& text) const;

  FileSystem& file_system_;
  bool case_sensitive_ = false;
  bool source_is_file_ = false;
  std::vector<std::string> files_;
  std::string text_;
  std::string pattern_;
  TBrkApart splitter_;
};

}  // namespace tb
