#pragma once

#include <optional>
#include <string>

#include "registry/registry_tree.h"

// The registry editor's export format: a header line, "[HKEY_...\key]"
// sections, "name"="text", @= for the default value, dword:, hex: and
// hex(n): values with continuation lines, and the deletion forms [-key] and
// "name"=-. Read as "Windows Registry Editor Version 5.00" (UTF-16LE with
// BOM, or UTF-8) or "REGEDIT4" (Windows-1252); written as the former in
// UTF-16LE with BOM, which the editor imports without loss.
namespace tb {

struct RegTextProblem {
  int line = 0;
  std::string message;
};

struct ParsedRegText {
  RegistryTree tree;                      // everything that could be read
  std::optional<RegTextProblem> problem;  // the first line that could not
};

ParsedRegText ParseRegText(const std::string& bytes);
std::string FormatRegText(const RegistryTree& tree);

}  // namespace tb
