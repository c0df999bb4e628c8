#pragma once

#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/undo_journal.h"

namespace tb {

struct UndoOutcome {
  std::vector<std::string> reverted;     // what was taken back, one line each
  std::vector<std::string> notReverted;  // "path: why", one line each
};

// Takes back a batch's journaled operations, the last first. Nothing is ever
// replaced: a file whose state is not what the batch left (changed since,
// gone, or its former name taken) is left where it is, with every operation
// on it, and reported. Only folders the batch created and that are empty
// are removed. An operation that never took effect (the batch ended between
// journaling it and doing it) is passed over without a word.
UndoOutcome UndoBatch(FileSystem& files, std::vector<JournalRecord> records);

}  // namespace tb
