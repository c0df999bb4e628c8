#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/undo_journal.h"

namespace tb {

struct UndoOutcome {
  std::vector<std::string> reverted;     // what was taken back, one line each
  std::vector<std::string> notReverted;  // "path: why", one line each
};

// What an undo tells as it goes: the number of the record each step takes
// back, before the step (to journal it; raising stops the undo there), and
// each line of `reverted` once its step is done.
struct UndoProgress {
  std::function<void(std::size_t record)> beforeStep;
  std::function<void(const std::string& line)> reverted;
};

// Takes back a batch's journaled operations, the last first; after an undo
// that ended early, from the record it was taking back. Nothing is ever
// replaced: a file whose state is not what the batch left (changed since,
// gone, or its former name taken) is left where it is, with every operation
// on it, and reported. A record naming a path outside the folder the batch
// was started on is not the batch's: it is reported and left alone. Only
// folders the batch created and that are empty are removed. An operation
// that never took effect (the batch ended between journaling it and doing
// it) is passed over without a word. A write or cut that may have stopped
// part way (marked failed, or the one the batch or an undo ended in) is
// taken back when the file differs from its state before it only within
// the bytes it touched and its size; otherwise the file counts as changed
// since. A change of letter case only is told
// by the file's identity, so it is taken back where the file system ignores
// case too.
UndoOutcome UndoBatch(FileSystem& files, const ParsedJournal& journal,
                      const UndoProgress& progress = {});

}  // namespace tb
