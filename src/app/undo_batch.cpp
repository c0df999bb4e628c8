#include "app/undo_batch.h"

#include <algorithm>
#include <map>
#include <set>

#include "batch/writable_while_open.h"
#include "core/io_error.h"
#include "core/paths.h"
#include "core/windows1252.h"

namespace tb {
namespace {

using Kind = JournalRecord::Kind;

constexpr char kChanged[] = "changed since the batch";
constexpr char kMissing[] = "no longer there";

bool IsContents(const JournalRecord& record) {
  return record.kind == Kind::Write || record.kind == Kind::Cut;
}

// Where a rename took a file, or where a write found it.
const std::string& PathAfter(const JournalRecord& record) {
  return record.kind == Kind::Rename ? record.to : record.path;
}

class Undo {
 public:
  Undo(FileSystem& files, const UndoProgress& progress)
      : files_(files), separator_(files.Separator()), progress_(progress) {}

  UndoOutcome Run(const ParsedJournal& journal) {
    std::vector<JournalRecord> records = journal.records;
    // Those after it are taken back already, or were left alone.
    if (journal.undoingRecord) records.resize(*journal.undoingRecord + 1);
    outside_.assign(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const JournalRecord& record = records[i];
      for (const std::string* path : {&record.path, &record.to}) {
        if (outside_[i] || (path->empty() && path == &record.to)) continue;
        if (IsInsideFolder(*path, journal.startFolder, separator_)) continue;
        outside_[i] = true;
        outcome_.notReverted.push_back(*path + ": outside the folder of the batch, " +
                                       journal.startFolder);
      }
    }
    // The operation the batch or an undo was in when it ended may be half
    // made, as may one marked failed.
    cutShort_.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      cutShort_[i] = records[i].failed || i + 1 == records.size();
    }
    if (!records.empty() && !outside_.back() && NeverTookEffect(records.back())) {
      records.pop_back();
    }
    // As a batch is: nothing outside the folder, no link followed on the way.
    const Confinement confined(files_, journal.startFolder);
    const std::vector<std::size_t> fileOf = FollowFiles(records);
    CheckWhereTheBatchLeftThem(records);
    for (std::size_t i = records.size(); i-- > 0;) {
      const JournalRecord& record = records[i];
      if (outside_[i]) continue;
      if (record.kind == Kind::Folder) {
        RemoveFolder(i, record.path);
      } else if (!blocked_[fileOf[i]]) {
        current_ = fileOf[i];
        if (record.kind == Kind::Rename) {
          RenameBack(i, record);
        } else {
          RestoreContents(i, record);
        }
      }
    }
    return std::move(outcome_);
  }

 private:
  struct Track {
    std::string origin;                // where the batch found the file
    std::string path;                  // where the batch left it
    std::size_t lastContents = kNone;  // the last record that wrote or cut it
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // A name as Windows finds it: in any letter case.
  std::string Key(const std::string& path) const {
    return separator_ == '\\' ? UpperCase(path) : path;
  }

  // One file: the batch spells each name as its folder lists it, and a
  // folder seen through Wine may hold names that differ only in case (case
  // twins), each its own file. The folders on the way compare in any case.
  std::string FileKey(const std::string& path) const {
    if (separator_ != '\\') return path;
    const std::size_t nameStart = FileNameStart(path, separator_);
    return UpperCase(path.substr(0, nameStart)) + path.substr(nameStart);
  }

  bool IsFolder(const std::string& path) {
    const std::int64_t attributes = files_.GetAttributes(path);
    return attributes >= 0 && (attributes & attr::kDirectory) != 0;
  }

  // Whether a file is at path as spelled there: the listing tells a change
  // of letter case where the names compare without regard to it. A folder
  // that cannot be listed shows nothing.
  bool SpelledAt(const std::string& path) {
    if (!files_.FileExists(path)) return false;
    const std::string name = FileNamePart(path, separator_);
    try {
      const std::vector<std::string> listed =
          files_.ListFiles(DirectoryPart(path, separator_), name).files;
      return std::find(listed.begin(), listed.end(), name) != listed.end();
    } catch (const IoError&) {
      return false;
    }
  }

  // Both names reach the one file: the file system ignores letter case.
  bool CaseOnly(const JournalRecord& rename) {
    return rename.path != rename.to && UpperCase(rename.path) == UpperCase(rename.to) &&
           files_.IsSameFile(rename.to, rename.path);
  }

  // The file's size and the bytes at offset are those a write or cut found
  // (before) or left (after) at path.
  bool ContentsAre(const std::string& path, const JournalRecord& record, bool after) {
    try {
      const auto file = files_.OpenBinary(path, OpenMode::ReadOnly);
      const std::string& bytes = after ? record.after : record.before;
      if (file->Size() != (after ? record.SizeAfter() : record.sizeBefore)) return false;
      file->Seek(record.offset);
      return file->ReadBytes(bytes.size()) == bytes;
    } catch (const IoError&) {
      return false;
    }
  }

  // A write that stopped part way has put down some of its bytes, a cut
  // some of its cutting: the file's size lies between its sizes before and
  // after the operation, and each byte the operation touched is its old one
  // or its new one. A file unreadable in these bytes is not such a file.
  bool HalfMade(const std::string& path, const JournalRecord& record) {
    try {
      const auto file = files_.OpenBinary(path, OpenMode::ReadOnly);
      const std::int64_t size = file->Size();
      const std::int64_t after = record.SizeAfter();
      if (size < std::min(record.sizeBefore, after) || size > std::max(record.sizeBefore, after)) {
        return false;
      }
      const std::string& written = record.after;  // empty for a cut
      const std::int64_t end = std::min(
          size, record.offset +
                    static_cast<std::int64_t>(std::max(written.size(), record.before.size())));
      if (end <= record.offset) return true;
      file->Seek(record.offset);
      const std::string found = file->ReadBytes(static_cast<std::size_t>(end - record.offset));
      for (std::size_t at = 0; at < found.size(); ++at) {
        const bool old = at < record.before.size() && found[at] == record.before[at];
        const bool made = at < written.size() && found[at] == written[at];
        if (!old && !made) return false;
      }
      return true;
    } catch (const IoError&) {
      return false;
    }
  }

  // The file at path is as records[i]'s operation left it, or, where that
  // may have been cut short, somewhere in between.
  bool LeftByOrInTheMidstOf(const std::string& path, std::size_t i, const JournalRecord& record) {
    return cutShort_[i] ? HalfMade(path, record) : ContentsAre(path, record, true);
  }

  bool NeverTookEffect(const JournalRecord& record) {
    switch (record.kind) {
      case Kind::Folder:
        return !IsFolder(record.path);
      case Kind::Rename:
        // Nothing after the last record can have taken its former name; a
        // case twin may answer to it, so the name must be listed as spelled.
        return SpelledAt(record.path);
      case Kind::Write:
      case Kind::Cut:
        break;
    }
    return ContentsAre(record.path, record, false) && !ContentsAre(record.path, record, true);
  }

  // Numbers each file the records touch, following it through its renames.
  std::vector<std::size_t> FollowFiles(const std::vector<JournalRecord>& records) {
    std::vector<std::size_t> fileOf(records.size());
    std::map<std::string, std::size_t> fileAt;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const JournalRecord& record = records[i];
      if (record.kind == Kind::Folder || outside_[i]) continue;
      const auto found = fileAt.find(FileKey(record.path));
      std::size_t file = tracks_.size();
      if (found != fileAt.end()) {
        file = found->second;
        fileAt.erase(found);
      } else {
        tracks_.push_back({record.path, record.path, kNone});
      }
      fileOf[i] = file;
      tracks_[file].path = PathAfter(record);
      if (IsContents(record)) tracks_[file].lastContents = i;
      fileAt[FileKey(tracks_[file].path)] = file;
    }
    blocked_.assign(tracks_.size(), false);
    return fileOf;
  }

  // A file not where the batch left it, not as it left it, or whose first
  // name another file has taken since, is not the batch's to take back.
  void CheckWhereTheBatchLeftThem(const std::vector<JournalRecord>& records) {
    std::set<std::string> leftAt;
    for (const Track& track : tracks_) leftAt.insert(Key(track.path));
    for (std::size_t file = 0; file < tracks_.size(); ++file) {
      const Track& track = tracks_[file];
      current_ = file;
      if (!files_.FileExists(track.path)) {
        LeaveAlone(track.path, kMissing);
      } else if (track.lastContents != kNone &&
                 !LeftByOrInTheMidstOf(track.path, track.lastContents,
                                       records[track.lastContents])) {
        LeaveAlone(track.path, kChanged);
      } else if (Key(track.origin) != Key(track.path) && !leftAt.contains(Key(track.origin)) &&
                 (files_.FileExists(track.origin) || IsFolder(track.origin)) &&
                 !files_.IsSameFile(track.path, track.origin)) {
        LeaveAlone(track.path, Taken(track.origin));
      }
    }
  }

  static std::string Taken(const std::string& name) {
    return "its former name " + name + " is taken";
  }

  void LeaveAlone(const std::string& path, const std::string& why) {
    outcome_.notReverted.push_back(path + ": " + why);
    blocked_[current_] = true;
  }

  void RenameBack(std::size_t i, const JournalRecord& record) {
    if (!CaseOnly(record) && (files_.FileExists(record.path) || IsFolder(record.path))) {
      return LeaveAlone(record.to, Taken(record.path));
    }
    BeforeStep(i);
    if (!files_.RenameFile(record.to, record.path)) {
      LeaveAlone(record.to, "cannot be renamed back to " + record.path);
    } else {
      Reverted("renamed back  " + record.to + " -> " + record.path);
    }
  }

  void RestoreContents(std::size_t i, const JournalRecord& record) {
    if (!LeftByOrInTheMidstOf(record.path, i, record)) return LeaveAlone(record.path, kChanged);
    // Taken back already, by the batch's own file layer or a killed undo.
    if (cutShort_[i] && ContentsAre(record.path, record, false)) return;
    BeforeStep(i);
    try {
      WritableWhileOpen writable(files_, record.path);
      const auto file = files_.OpenBinary(record.path, OpenMode::ReadWrite);
      if (!record.before.empty()) {
        file->Seek(record.offset);
        file->WriteBytes(record.before);
      }
      if (file->Size() > record.sizeBefore) {
        file->Seek(record.sizeBefore);
        file->Truncate();
      }
      file->Close();
    } catch (const IoError& error) {
      return LeaveAlone(record.path, error.what());
    }
    Reverted("restored      " + record.path);
  }

  void RemoveFolder(std::size_t i, const std::string& path) {
    if (!IsFolder(path)) return;
    BeforeStep(i);
    if (files_.RemoveEmptyDirectory(path)) {
      Reverted("removed       " + path);
    } else {
      outcome_.notReverted.push_back(path + ": folder not empty, left in place");
    }
  }

  void BeforeStep(std::size_t record) {
    if (progress_.beforeStep) progress_.beforeStep(record);
  }

  void Reverted(std::string line) {
    if (progress_.reverted) progress_.reverted(line);
    outcome_.reverted.push_back(std::move(line));
  }

  FileSystem& files_;
  const char separator_;
  const UndoProgress& progress_;
  std::vector<bool> outside_;
  std::vector<bool> cutShort_;
  std::vector<Track> tracks_;
  std::vector<bool> blocked_;
  std::size_t current_ = 0;
  UndoOutcome outcome_;
};

}  // namespace

UndoOutcome UndoBatch(FileSystem& files, const ParsedJournal& journal,
                      const UndoProgress& progress) {
  return Undo(files, progress).Run(journal);
}

}  // namespace tb
