#pragma once

#include "platform/win32/windows_api.h"

#include <string>
#include <vector>

namespace tb::testing {

// What a run of tb-rename showed, read from its windows by another process,
// as a user would see them.
struct ProgramRun {
  // Texts of the message boxes, in the order they came; each was answered.
  std::vector<std::wstring> messages;
  bool windowShown = false;
  std::wstring caption;
  std::wstring log;  // the memo's text, lines separated by CR LF
  bool configurationVisible = false;
  RECT client{};  // the main window's client area
  LONG_PTR style = 0;
  LONG_PTR extendedStyle = 0;
  // A hidden top-level window of this process titled with the application title.
  bool applicationWindowFound = false;
  // Also when it ended before any window appeared.
  bool endedByItself = false;
  DWORD exitCode = 0;
};

// The first-run question as its message box reads: the question, then what
// Yes writes into the files.
inline constexpr wchar_t kFirstRunOfferText[] =
    L"This is the first time you run this application,\r\ndo you wish to add default values?\r\n"
    L"Yes also writes an ID3v1 tag with the comment \"[renamed with tb-rename]\" into every file "
    L"a batch finds; undo is on, so a batch can be taken back.";

struct RunSettings {
  std::wstring program;
  std::vector<std::wstring> arguments;
  std::wstring workingDirectory;
  // The answer to a Yes/No question; other boxes are confirmed with OK.
  bool answerYes = false;
  // After the main window appeared: wait this long for the program to end
  // by itself, then end it.
  DWORD waitAfterWindowMs = 60000;
};

// Starts the program, answers its message boxes and reads its main window
// from when it appears (before the file work) until the end: what the run
// holds is the window's last state. Fails (returns windowShown false) after
// a generous time without a window.
ProgramRun RunAndWatch(const RunSettings& settings);

struct CommandRun {
  DWORD exitCode = 0;
  std::string out;  // standard output and error, without the CR of each line end
};

// Runs the program with arguments, without a window, and reads what it prints.
CommandRun RunCommand(const std::wstring& arguments);

// The program's path in Windows form; the build gives a host path.
std::wstring ProgramPath();

}  // namespace tb::testing
