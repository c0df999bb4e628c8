#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/plan_report.h"
#include "core/file_system.h"
#include "core/instance_services.h"
#include "core/overlay_file_system.h"
#include "core/registry_store.h"

namespace tb {

// Whether the command line asks for a preview: its first argument is
// "--preview". Any other command line keeps its meaning.
bool IsPreviewCommand(const std::vector<std::string>& arguments);

struct PreviewOutput {
  std::ostream& out;
  std::ostream& errors;
  bool colour = false;  // only when out is a terminal
};

// The batch a run on path would do, over overlay; what stopped it is noted.
// Nothing when path names neither a file nor a folder. waiting: called when
// the wait for other copies' file work lasts.
std::optional<PlanNotes> PreviewBatch(OverlayFileSystem& overlay, RegistryStore& registry,
                                      InstanceServices& instance, const std::string& path,
                                      const std::function<void()>& waiting);

// "--preview [--json] PATH": the batch a run on PATH would do (PATH may also
// name the folder itself), with the stored settings, over an overlay of
// files, so that nothing on disk changes; the settings are only read and the
// first-run question is not asked. Waits for other copies' file work as a
// run does, so it never sees a batch half done, but shows no window and
// activates none. Prints the plan; returns 0, 1 when the batch would stop
// on an error (the plan up to there is printed), 2 for a wrong command line.
int RunPreviewCommand(const std::vector<std::string>& arguments, FileSystem& files,
                      RegistryStore& registry, InstanceServices& instance,
                      const PreviewOutput& output);

}  // namespace tb
