/*
 * Turns journal records into tab-separated text lines and parses such text back into a
 * ParsedJournal. A batch writes the header lines once, then a line per operation and a failed line
 * after one that did not take effect; an undo adds an undoing line before each step and an undone
 * line when done. Field text is percent-escaped so that any byte, tag bytes included, fits on one
 * line, and parsing accepts the forms these writers produce and refuses others.
 */
#include "core/undo_journal.h"

#include <algorithm>
#include <charconv>

namespace tb {
namespace {

constexpr char kHeader[] = "tb-rename undo journal 2";
constexpr char kStartedOn[] = "started-on";
constexpr char kUndoing[] = "undoing";
constexpr char kRename[] = "rename";
constexpr char kFolder[] = "folder";
constexpr char kWrite[] = "write";
constexpr char kCut[] = "cut";
constexpr char kFailed[] = "failed";
constexpr char kUndone[] = "undone";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Fields are tab-separated on one line, so tabs, line ends, every other
// control byte and the escape itself travel as %XX; tag bytes hold any byte.
std::string Escaped(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Example: a tab becomes %09 and a percent sign %25; bytes from 0x80 up pass unchanged.
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      text += '%';
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 0x0F];
    } else {
      text += c;
    }
  }
  return text;
}

// Only the upper-case digits that Escaped writes are accepted, so "%0a" makes Unescape fail.
int UpperHexValue(char digit) {
  const char* found = std::find(kHexDigits, kHexDigits + 16, digit);
  return found == kHexDigits + 16 ? -1 : static_cast<int>(found - kHexDigits);
}

bool Unescape(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // A percent sign needs two more characters: "%4" at the end, or a bare "%", fails.
    if (i + 2 >= text.size()) return false;
    const int high = UpperHexValue(text[i + 1]);
    const int low = UpperHexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    // Example: "%09" gives high 0 and low 9, the byte 9.
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// No file comes near 2^62 bytes; up to it, an offset plus the length of any
// text held in memory stays within std::int64_t.
constexpr std::int64_t kLargestOffset = std::int64_t{1} << 62;

// An offset or size: digits only, 0 to kLargestOffset.
bool Number(const std::string& text, std::int64_t& number) {
  // from_chars accepts no "+" and no blanks, the end check rejects trailing text such as "12a",
  // and a "-" sign parses but fails the range check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && number >= 0 &&
         number <= kLargestOffset;
}

// Splits at every tab and keeps empty fields: "a\t" gives "a" and "", and an empty line gives one
// empty field, so fields[0] always exists.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

// Field counts, the kind included, fix each kind: rename 3, folder 2, write 6, cut 5; a known kind
// with another count fails.
bool ParseRecord(const std::vector<std::string>& fields, JournalRecord& record) {
  const std::string& kind = fields[0];
  const std::size_t count = fields.size();
  if (kind == kRename && count == 3) {
    record.kind = JournalRecord::Kind::Rename;
    return Unescape(fields[1], record.path) && Unescape(fields[2], record.to);
  }
  if (kind == kFolder && count == 2) {
    record.kind = JournalRecord::Kind::Folder;
    return Unescape(fields[1], record.path);
  }
  const bool write = kind == kWrite && count == 6;
  if (!write && !(kind == kCut && count == 5)) return false;
  record.kind = write ? JournalRecord::Kind::Write : JournalRecord::Kind::Cut;
  // A write shares a cut's first five fields and adds the written bytes as its sixth.
  return Unescape(fields[1], record.path) && Number(fields[2], record.offset) &&
         Number(fields[3], record.sizeBefore) && Unescape(fields[4], record.before) &&
         (!write || Unescape(fields[5], record.after));
}

}  // namespace

std::int64_t JournalRecord::SizeAfter() const {
  // A cut leaves the file offset bytes long; a write only grows it: size 100 with 20 bytes at 90
  // gives 110, with 5 bytes at 10 stays 100.
  if (kind == Kind::Cut) return offset;
  return std::max(sizeBefore, offset + static_cast<std::int64_t>(after.size()));
}

JournalRecord RenameRecord(const std::string& from, const std::string& to) {
  JournalRecord record;
  record.kind = JournalRecord::Kind::Rename;
  record.path = from;
  record.to = to;
  return record;
}

JournalRecord FolderRecord(const std::string& path) {
  JournalRecord record;
  record.kind = JournalRecord::Kind::Folder;
  record.path = path;
  return record;
}

JournalRecord WriteRecord(const std::string& path, std::int64_t offset, std::int64_t size,
                          std::string replaced, std::string written) {
  // Built as a cut of the same span, then turned into a write carrying the new bytes.
  JournalRecord record = CutRecord(path, offset, size, std::move(replaced));
  record.kind = JournalRecord::Kind::Write;
  record.after = std::move(written);
  return record;
}

JournalRecord CutRecord(const std::string& path, std::int64_t offset, std::int64_t size,
                        std::string removed) {
  JournalRecord record;
  record.kind = JournalRecord::Kind::Cut;
  record.path = path;
  record.offset = offset;
  record.sizeBefore = size;
  record.before = std::move(removed);
  return record;
}

std::string JournalHeaderLines(const std::string& startFolder) {
  return std::string(kHeader) + "\n" + kStartedOn + '\t' + Escaped(startFolder) + "\n";
}

std::string JournalLine(const JournalRecord& record) {
  const std::string path = Escaped(record.path);
  switch (record.kind) {
    case JournalRecord::Kind::Rename:
      return std::string(kRename) + '\t' + path + '\t' + Escaped(record.to) + '\n';
    case JournalRecord::Kind::Folder:
      return std::string(kFolder) + '\t' + path + '\n';
    case JournalRecord::Kind::Write:
    case JournalRecord::Kind::Cut:
      break;
  }
  // Write and cut share one layout: kind, path, offset, size and the escaped old bytes, with the
  // escaped written bytes as a sixth field for a write.
  const bool write = record.kind == JournalRecord::Kind::Write;
  return std::string(write ? kWrite : kCut) + '\t' + path + '\t' + std::to_string(record.offset) +
         '\t' + std::to_string(record.sizeBefore) + '\t' + Escaped(record.before) +
         (write ? '\t' + Escaped(record.after) : "") + '\n';
}

std::string JournalFailedLine() {
  return std::string(kFailed) + "\n";
}

std::string JournalUndoingLine(std::size_t record) {
  return std::string(kUndoing) + '\t' + std::to_string(record) + "\n";
}

std::string JournalUndoneLine() {
  return std::string(kUndone) + "\n";
}

ParsedJournal ParseJournal(const std::string& text) {
  ParsedJournal journal;
  std::size_t lineNumber = 0;
  // Only lines ended by a newline are read, so an unfinished last line is never parsed, and an
  // empty text gives an empty journal without any header check.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = text.substr(start, end - start);
    ++lineNumber;
    const auto fail = [lineNumber] {
      return JournalFormatError("line " + std::to_string(lineNumber) +
                                " of the undo journal cannot be understood");
    };
    const std::vector<std::string> fields = Fields(line);
    if (lineNumber == 1) {
      if (line != kHeader) throw fail();
      continue;
    }
    if (lineNumber == 2) {
      if (fields.size() != 2 || fields[0] != kStartedOn ||
          !Unescape(fields[1], journal.startFolder)) {
        throw fail();
      }
      continue;
    }
    if (line == kUndone) {
      journal.undone = true;
      continue;
    }
    // The index must name a record already read; a later undoing line replaces the earlier one.
    if (fields[0] == kUndoing) {
      std::int64_t record = 0;
      if (fields.size() != 2 || !Number(fields[1], record) ||
          static_cast<std::size_t>(record) >= journal.records.size()) {
        throw fail();
      }
      journal.undoingRecord = static_cast<std::size_t>(record);
      continue;
    }
    // Refused before any record or once an undo has begun; otherwise it applies to the last record
    // read.
    if (line == kFailed) {
      if (journal.records.empty() || journal.undoingRecord) throw fail();
      JournalRecord& last = journal.records.back();
      if (last.kind == JournalRecord::Kind::Write || last.kind == JournalRecord::Kind::Cut) {
        last.failed = true;
      } else {
        journal.records.pop_back();
      }
      continue;
    }
    JournalRecord record;
    // After an undoing line no further batch record may follow; any other line must parse as a
    // record.
    if (journal.undoingRecord || !ParseRecord(fields, record)) throw fail();
    journal.records.push_back(std::move(record));
  }
  return journal;
}

}  // namespace tb
