#pragma once

#include <iostream>
#include <string>

#include "batch/batch_context.h"
#include "components/file_find.h"
#include "components/registry_enhanced.h"
#include "core/file_system.h"
#include "core/run_options.h"
#include "core/user_dialogs.h"

namespace tb::bench {

// Asks nothing and answers No; an information box (a pass's error) goes to
// standard error, so a benchmark that fails says why.
class QuietDialogs : public UserDialogs {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowInformation(const std::string& text) override { std::cerr << text << "\n"; }
  void ShowWarning(const std::string&) override {}
  bool Confirm(const std::string&) override { return false; }
  bool ConfirmNoByDefault(const std::string&) override { return false; }
};

// The context of one pass with nowhere to log: what a pass benchmark times.
struct QuietBatch {
  QuietBatch(TFileFind& finder, FileSystem& files, const RunOptions& options,
             TRegistryEnhanced& registry)
      : context{.finder = finder,
                .files = files,
                .registry = registry,
                .dialogs = dialogs,
                .logLine = [](const std::string&) {},
                .options = options} {}
  QuietBatch(const QuietBatch&) = delete;
  QuietBatch& operator=(const QuietBatch&) = delete;

  QuietDialogs dialogs;
  BatchContext context;
};

}  // namespace tb::bench
