/*
 * Runs the batch's finder and turns any exception into one information message.
 */
#include "mp3/batch_context.h"

namespace tb {

void SearchFiles(BatchContext& batch) {
  try {
    batch.finder.Execute();
  } catch (...) {
    batch.dialogs.ShowInformation("error reading drive");
  }
}

}  // namespace tb
