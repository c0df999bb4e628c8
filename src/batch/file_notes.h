#pragma once

#include <string>
#include <vector>

// The files a batch leaves alone or fails on, each with its reason, and how
// a long list of them is summed up.
namespace tb {

// What became of the file. Each says it as "<path> <outcome>: <reason>".
enum class FileOutcome {
  kKeptName,      // not renamed
  kStays,         // not moved into another folder
  kLeftUntagged,  // no tag written
  kKeptTag,       // its tag not cut
  kLeftAlone,     // not worked on at all
};

struct FileNote {
  FileOutcome outcome;
  std::string path;
  // For this file: "`Artist - Song.mp3` exists", "Read-only file system".
  std::string reason;
  // The reason as files share it when they are counted together; the same
  // as reason when empty.
  std::string sharedReason{};
  // A change was tried and the system refused it. A refusal by design (a
  // taken name, a link, the folder the batch is confined to) is no failure.
  bool failed = false;
};

// A window's log names at most this many files one by one; beyond, it sums
// them up.
inline constexpr std::size_t kFilesNamedInWindow = 20;

// "<path> kept its name: <reason>".
std::string FileNoteLine(const FileNote& note);

// One line per file, in the order the notes came.
std::vector<std::string> FileNoteLines(const std::vector<FileNote>& notes);

// One line per outcome and shared reason, in the order each first came:
// "<count> files kept their names: <shared reason>", or the file's own line
// where only one file has that reason.
std::vector<std::string> FileNoteSummary(const std::vector<FileNote>& notes);

// Whether a change that was tried failed.
bool AnyChangeFailed(const std::vector<FileNote>& notes);

}  // namespace tb
