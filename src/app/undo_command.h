#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/instance_services.h"
#include "core/journal_store.h"
#include "core/registry_store.h"

namespace tb {

// Whether the command line is "--undo" or "--undo-journal ...". Any other
// command line keeps its meaning.
bool IsUndoCommand(const std::vector<std::string>& arguments);

struct UndoServices {
  FileSystem& files;
  RegistryStore& registry;
  JournalStore& journal;
  InstanceServices& instance;
};

// "--undo-journal on|off" stores whether batches are journaled and says so.
// "--undo" takes back the last journaled batch once other copies' file work
// is over, prints what it reverted and what it could not, and marks the
// journal done. Shows no window. Returns 0, 1 when something could not be
// done, 2 for a wrong command line.
int RunUndoCommand(const std::vector<std::string>& arguments, const UndoServices& services,
                   std::ostream& out, std::ostream& errors);

}  // namespace tb
