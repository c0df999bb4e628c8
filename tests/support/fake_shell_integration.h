#pragma once

#include <string>

#include "core/shell_integration.h"

namespace tb::testing {

// The command the verb runs for the fake's default program path.
inline constexpr char kFakeVerbCommand[] = "\"C:\\Program Files\\tB rename\\tb-rename.exe\" \"%1\"";

// A desktop told what to answer, recording what the program asks of it.
class FakeShellIntegration : public ShellIntegration {
 public:
  std::string programPath = "C:\\Program Files\\tB rename\\tb-rename.exe";
  std::string fallbackFileType;
  std::string allMp3FilesKey;
  std::string allFoldersKey;
  // The desktop's files, where the desktop keeps its menus as files.
  DesktopFiles* desktop = nullptr;

  std::string ProgramPath() override { return programPath; }
  std::string FallbackFileType() override { return fallbackFileType; }
  std::string AllMp3FilesKey() override { return allMp3FilesKey; }
  std::string AllFoldersKey() override { return allFoldersKey; }
  DesktopFiles* Desktop() override { return desktop; }
};

}  // namespace tb::testing
