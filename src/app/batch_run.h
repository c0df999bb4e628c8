#pragma once

#include <string>

#include "components/registry_enhanced.h"
#include "core/run_options.h"
#include "core/user_dialogs.h"
#include "mp3/batch_context.h"

// The steps of a batch that the window's run and a preview share, so that a
// preview takes every decision the run would.
namespace tb {

// The finder as a batch searches: "*.mp?" without the content filter, not
// recursive until the settings say so.
void SetUpFinder(TFileFind& finder);

// Settings that exist but cannot be understood raise ERegistryException;
// settings that cannot be read at all are reported and read as none.
void CheckSettingsStore(TRegistryEnhanced& registry, UserDialogs& dialogs);

// Points the finder at the folder the command line names, made absolute
// first: the folder of a file, or a folder itself. Returns that folder with
// its separator; for a path that names nothing, the finder gets no start
// folder and the path's directory part is returned.
std::string StartAtArgument(BatchContext& batch, const std::string& argument);

// The file work: the search, the renaming with the stored options (loaded
// into options, which batch.options refers to) and the passes they select.
void RunFileWork(BatchContext& batch, RunOptions& options);

}  // namespace tb
