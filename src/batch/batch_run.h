#pragma once

#include <string>

#include "batch/batch_context.h"
#include "components/registry_enhanced.h"
#include "core/run_options.h"
#include "core/user_dialogs.h"

// The steps of a batch that the window's run and a preview share, so that a
// preview takes every decision the run would.
namespace tb {

// The finder as a batch searches: "*.mp?" without the content filter, not
// recursive until the settings say so.
void SetUpFinder(TFileFind& finder);

// Settings that exist but cannot be read or understood (too large, not a
// regular file, damaged) raise ERegistryException.
void CheckSettingsStore(TRegistryEnhanced& registry);

// The folder a batch on the command line's argument works in (the folder of
// the file it names, or the folder it names, made absolute first), with its
// trailing separator; empty when the argument names neither.
std::string StartFolderOf(FileSystem& files, const std::string& argument);

// Points the finder at the folder the command line names, made absolute
// first: the folder of a file, or a folder itself. Returns that folder with
// its separator; for a path that names nothing, the finder gets no start
// folder and the path's directory part is returned.
std::string StartAtArgument(BatchContext& batch, const std::string& argument);

// The file work: the search, the files left under temporary names put back
// (and the search made again), the files left out for their names named,
// the renaming with the stored options (loaded into batch.options) and the
// passes they select, all confined to the start
// folder from before the first search on (FileSystem::ConfineTo); the
// finder's start folder becomes that folder as the file layer spells it.
// At its end, also when an error ends it, tellFiles is told the files left
// alone or failed on.
void RunFileWork(BatchContext& batch);

}  // namespace tb
