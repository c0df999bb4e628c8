#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tb {

// A journal open for appending; failures raise IoError.
class JournalAppender {
 public:
  // Closing puts what was appended on the disk, as Sync does, as far as it
  // can: a failure there is not reported.
  virtual ~JournalAppender() = default;
  // Returns once the operating system holds the text, so that a program
  // killed at any moment after it loses none of it: what follows may rely on
  // it. Only Sync, TakeOver or closing put it on the disk, where a power cut
  // cannot take it.
  virtual void Append(const std::string& text) = 0;
  // Puts everything appended so far on the disk.
  virtual void Sync() = 0;
  // Makes a new journal (JournalStore::Replace) the journal, in place of the
  // last one, once what it holds is on the disk; nothing for a journal that
  // already is.
  virtual void TakeOver() = 0;
};

// Where the undo journal of the last batch is kept: one file beside the
// settings. Failures raise IoError.
class JournalStore {
 public:
  virtual ~JournalStore() = default;

  // The journal's place, for people to read.
  virtual std::string Location() const = 0;

  // A new, empty journal, which takes the last one's place at TakeOver: a
  // batch whose every change fails leaves the last batch undoable.
  virtual std::unique_ptr<JournalAppender> Replace() = 0;
  // The last journal, to append to. A last line cut short (a batch or an
  // undo stopped mid-line by a full disk or a kill) is cut off first, so that
  // what is appended starts a line of its own.
  virtual std::unique_ptr<JournalAppender> Extend() = 0;

  // The whole journal; nothing when there is none.
  virtual std::optional<std::string> Read() = 0;

  // Deletes the journal (what it holds names the user's files); true when
  // there was one. Its folder goes too where nothing else is left in it.
  virtual bool Remove() = 0;
};

}  // namespace tb
