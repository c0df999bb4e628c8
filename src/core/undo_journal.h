#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The undo journal of a batch: the folder the batch was started on, then one
// line per operation, appended before the operation takes effect, so that a
// batch ended at any moment can be taken back. Paths are absolute. An undo
// appends a line before each of its own steps, so that an undo ended at any
// moment can be finished.
namespace tb {

struct JournalRecord {
  enum class Kind {
    Rename,  // path renamed or moved to `to`
    Folder,  // path created as a folder that did not exist
    Write,   // `after` written at offset over `before`
    Cut,     // the file cut at offset; `before` is what it removed
  };
  Kind kind = Kind::Rename;
  std::string path;
  std::string to;
  std::int64_t offset = 0;
  std::int64_t sizeBefore = 0;
  std::string before;
  std::string after;
  // A write or cut marked failed: it may have been cut short, leaving the
  // file anywhere between its state before and after (a full disk).
  bool failed = false;

  // The file's size as the operation left it.
  std::int64_t SizeAfter() const;
  bool operator==(const JournalRecord&) const = default;
};

JournalRecord RenameRecord(const std::string& from, const std::string& to);
JournalRecord FolderRecord(const std::string& path);
// A write at offset into a file of size bytes, and what it replaces there.
JournalRecord WriteRecord(const std::string& path, std::int64_t offset, std::int64_t size,
                          std::string replaced, std::string written);
// A cut at offset of a file of size bytes, and what it removes.
JournalRecord CutRecord(const std::string& path, std::int64_t offset, std::int64_t size,
                        std::string removed);

// The journal's first lines, naming the folder of its batch (a full path
// ending in its separator), and each following line, newline included.
std::string JournalHeaderLines(const std::string& startFolder);
std::string JournalLine(const JournalRecord& record);
// The operation of the line before did not take effect.
std::string JournalFailedLine();
// An undo is about to take back records[record].
std::string JournalUndoingLine(std::size_t record);
// The batch has been undone.
std::string JournalUndoneLine();

struct ParsedJournal {
  std::string startFolder;
  // Operations in the order the batch did them. A rename or folder that
  // failed is left out: it changed nothing. A write or cut that failed is
  // kept, marked, since it may have changed part of the file.
  std::vector<JournalRecord> records;
  // An undo ended early: records after this one are taken back (or were
  // left alone); this one may be.
  std::optional<std::size_t> undoingRecord;
  bool undone = false;
};

class JournalFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A last line without its newline was being written when the batch ended,
// before its operation: it is left out. Any other line that cannot be
// understood raises JournalFormatError naming its number.
ParsedJournal ParseJournal(const std::string& text);

}  // namespace tb
