#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/overlay_file_system.h"

namespace tb {

// What a preview found besides the changes themselves.
struct PlanNotes {
  std::string folder;                 // the folder searched, with its separator
  bool settingsStored = true;         // false: the plan follows the bare rules
  std::vector<std::string> messages;  // what the batch would have shown
  std::string error;                  // what stopped the batch; empty when none
};

// For people: the files put back under their former names ("put back"
// lines), then the files grouped by folder, old and new names in aligned
// columns, a new path shown relative to the old folder when it lies below
// it; the folders made follow. Colour (ANSI) only when asked. Texts are
// written as UTF-8 with control characters escaped (TerminalText), and the
// columns line up by characters.
void WritePlanText(std::ostream& out, const std::vector<PlannedChange>& plan,
                   const PlanNotes& notes, char separator, bool colour);

// For scripts: one JSON object with "folder", "settings" ("stored" or
// "none"), "changes" (each {"kind":"file","from","to","contents"},
// {"kind":"put back","from","to"} or {"kind":"folder","path"}), "messages" and "error" (null when
// none). Always valid UTF-8: a byte outside UTF-8 is written as the text "\xHH", and a path holding
// one comes a second time as "raw_" + its field name
// ("raw_folder", "raw_from", "raw_to", "raw_path") with one character
// U+0000 to U+00FF per byte.
void WritePlanJson(std::ostream& out, const std::vector<PlannedChange>& plan,
                   const PlanNotes& notes);

}  // namespace tb
