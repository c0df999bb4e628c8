#pragma once

#include <string>

#include "batch/batch_context.h"

namespace tb {

// name with the mark of text in the form bitDisplay selects, "[text]",
// "(text)" or "@text", placed before the extension at the end of the name.
// A name that already ends in that mark stays as it is, so a name is never
// marked twice; a mark or extension text inside the name stays part of it.
// Any other bitDisplay (missing, edited by hand) counts as "(bitrate,stereo)",
// the form the dialog shows for it.
std::string MarkedName(const std::string& name, const std::string& text,
                       const std::string& bitDisplay);

// Probes every file found and sets apart each one that is not
// kNotLowBitrate: with lessThan128 it moves into "lowbitrate/<text>/" beside
// it, with addBitrateInfo its name is marked. Only the file-name part is
// edited, never the folder's. Where a link or non-folder holds the place of
// "lowbitrate" or its sub-folder, the file stays (logged once per folder);
// a move that fails leaves the file; an I/O error of the probe ends the pass
// there.
void LowBitratePass(BatchContext& batch);

}  // namespace tb
