#include "program_window.h"

#include <set>

namespace tb::testing {

namespace {

constexpr DWORD kPollMs = 20;
constexpr DWORD kWindowTimeoutMs = 60000;
constexpr UINT kMessageTimeoutMs = 5000;
// The static control that holds a message box's text.
constexpr int kMessageTextId = 0xFFFF;

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// The text of a window of another process, asked of that window itself (an
// edit control keeps its text apart from its window name).
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                           &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, kMessageTimeoutMs, &copied);
  text.resize(copied);
  return text;
}

std::vector<HWND> TopLevelWindowsOf(DWORD process) {
  struct Search {
    DWORD process;
    std::vector<HWND> found;
  } search{process, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search->process) search->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

void Answer(HWND box, bool yes, ProgramRun& run) {
  run.messages.push_back(TextOf(GetDlgItem(box, kMessageTextId)));
  int button = IDOK;
  if (GetDlgItem(box, IDYES) != nullptr) button = yes ? IDYES : IDNO;
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

// Reads the main window as it is now. A window that went away meanwhile
// leaves the reading before this one in place: its texts would read empty.
void ReadMainWindow(HWND form, ProgramRun& run) {
  ProgramRun now;
  now.caption = TextOf(form);
  GetClientRect(form, &now.client);
  now.style = GetWindowLongPtrW(form, GWL_STYLE);
  now.extendedStyle = GetWindowLongPtrW(form, GWL_EXSTYLE);
  for (HWND child : ChildrenOf(form)) {
    const std::wstring kind = ClassOf(child);
    if (_wcsicmp(kind.c_str(), L"Edit") == 0) now.log = TextOf(child);
    if (_wcsicmp(kind.c_str(), L"Button") == 0 && TextOf(child) == L"Configuration") {
      now.configurationVisible = IsWindowVisible(child) != FALSE;
    }
  }
  if (!IsWindow(form) || !IsWindowVisible(form)) return;
  run.windowShown = true;
  run.caption = now.caption;
  run.client = now.client;
  run.style = now.style;
  run.extendedStyle = now.extendedStyle;
  run.log = now.log;
  run.configurationVisible = now.configurationVisible;
}

// Scans the program's windows once: answers new message boxes and reads the
// main window (the first form shown) again, since the window is up while
// the file work goes on.
void Scan(DWORD process, const RunSettings& settings, std::set<HWND>& answered, HWND& main,
          ProgramRun& run) {
  for (HWND window : TopLevelWindowsOf(process)) {
    const std::wstring kind = ClassOf(window);
    if (kind == L"#32770" && IsWindowVisible(window) && answered.insert(window).second) {
      Answer(window, settings.answerYes, run);
    } else if (kind == L"TbRenameApplication" && !IsWindowVisible(window) &&
               TextOf(window) == L"tarnBrooklet - rename") {
      // Once found, found: a window going away at the end reads empty.
      run.applicationWindowFound = true;
    } else if (kind == L"TbRenameForm" && IsWindowVisible(window) &&
               (main == nullptr || main == window)) {
      main = window;
      ReadMainWindow(window, run);
    }
  }
}

std::wstring CommandLine(const RunSettings& settings) {
  std::wstring line = L"\"" + settings.program + L"\"";
  for (const std::wstring& argument : settings.arguments) line += L" \"" + argument + L"\"";
  return line;
}

}  // namespace

ProgramRun RunAndWatch(const RunSettings& settings) {
  ProgramRun run;
  std::wstring command = CommandLine(settings);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(settings.program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      settings.workingDirectory.c_str(), &startup, &process)) {
    return run;
  }
  std::set<HWND> answered;
  HWND main = nullptr;
  const ULONGLONG started = GetTickCount64();
  ULONGLONG shownAt = 0;
  for (;;) {
    if (WaitForSingleObject(process.hProcess, kPollMs) == WAIT_OBJECT_0) {
      run.endedByItself = true;
      break;
    }
    const ULONGLONG now = GetTickCount64();
    if (!run.windowShown && now - started >= kWindowTimeoutMs) break;
    if (run.windowShown && now - shownAt >= settings.waitAfterWindowMs) break;
    const bool shownBefore = run.windowShown;
    Scan(process.dwProcessId, settings, answered, main, run);
    if (!shownBefore && run.windowShown) shownAt = now;
  }
  if (!run.endedByItself) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

std::wstring ProgramPath() {
  const std::string built = TB_RENAME_EXE;
  std::wstring path(built.begin(), built.end());
  if (!path.empty() && path[0] == L'/') {
    for (wchar_t& c : path) {
      if (c == L'/') c = L'\\';
    }
    path = L"Z:" + path;
  }
  return path;
}

CommandRun RunCommand(const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  CommandRun run;
  if (!CreatePipe(&read, &write, &inherited, 0)) return run;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + ProgramPath() + L"\" " + arguments;
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(write);
  if (started) {
    // Reads only what is there, never up to the end of the pipe: a process
    // Wine starts on the program's behalf (its desktop) inherits the pipe
    // and keeps it open after the program has ended.
    const auto drain = [&] {
      char buffer[4096];
      DWORD waiting = 0;
      DWORD got = 0;
      while (PeekNamedPipe(read, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
             ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        run.out.append(buffer, got);
      }
    };
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT &&
           GetTickCount64() < deadline) {
      drain();
    }
    drain();
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(read);
  std::erase(run.out, '\r');
  return run;
}

}  // namespace tb::testing
