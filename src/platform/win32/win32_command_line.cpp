#include "platform/win32/windows_api.h"
// After windows.h, which it builds on.
#include <shellapi.h>

#include "platform/platform.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace tb {

namespace {

// A quoted path that ends in a backslash, as "%V" passes a drive ("C:\"),
// reaches the program as C:" by the command line's rules, since a backslash
// before a quote makes the quote literal. No Windows name holds a quote, so
// a quote at the end stands for the backslash.
std::wstring WithItsLastBackslash(std::wstring argument) {
  if (argument.ends_with(L'"')) argument.back() = L'\\';
  return argument;
}

}  // namespace

// The wide command line, not argv: argv went through the ANSI code page with
// best-fit guesses, which could turn a name into that of another file.
std::vector<std::string> ProgramArguments(int, char*[]) {
  std::vector<std::string> arguments;
  int count = 0;
  const win32::UniqueLocal<wchar_t**> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(win32::FromWidePath(WithItsLastBackslash(wide.Get()[i])));
  }
  return arguments;
}

std::string ExecutablePath() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return win32::FromWidePath(path);
}

bool StandardInputIsTerminal() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return input != nullptr && input != INVALID_HANDLE_VALUE && GetFileType(input) == FILE_TYPE_CHAR;
}

bool StandardOutputTakesColour() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return output != nullptr && output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode) &&
         SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace tb
