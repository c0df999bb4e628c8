#include "config/desktop_actions.h"

#include <array>

#include "config/desktop_entry_text.h"

namespace tb {
namespace {

constexpr char kActionName[] = "tB-rename";
constexpr char kActionComment[] = "Tidy the MP3 file names of this folder or of this file's folder";
constexpr char kIcon[] = "tb-rename";

// What the file manager runs for the whole selection: the program once per
// selected file or folder, started together as the shell starts one copy
// per selected file; the copies take turns by themselves.
std::string EachSelected(const std::string& programPath, const std::string& selection) {
  return "sh -c " + ShellWord("for f; do \"$0\" \"$f\" & done; wait") + " " +
         ShellWord(programPath) + " " + selection;
}

constexpr char kThunarFileStart[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n";
constexpr char kThunarFileEnd[] = "</actions>\n";

struct ThunarAction {
  const char* uniqueId;
  const char* patterns;
  const char* kind;  // the element that names the kind of file
};

// Thunar matches patterns against names, so files and folders need one
// action each.
constexpr std::array<ThunarAction, 2> kThunarActions = {{
    {"tb-rename-mp3-files", "*.mp3;*.MP3;*.Mp3;*.mP3", "<audio-files/>"},
    {"tb-rename-folders", "*", "<directories/>"},
}};

std::string ThunarActionElement(const ThunarAction& action, const std::string& programPath) {
  return std::string("<action>\n") + "\t<icon>" + kIcon + "</icon>\n" + "\t<name>" + kActionName +
         "</name>\n" + "\t<submenu></submenu>\n" + "\t<unique-id>" + action.uniqueId +
         "</unique-id>\n" + "\t<command>" + XmlEscaped(EachSelected(programPath, "%F")) +
         "</command>\n" + "\t<description>" + XmlEscaped(kActionComment) + "</description>\n" +
         "\t<range></range>\n" + "\t<patterns>" + action.patterns + "</patterns>\n" + "\t" +
         action.kind + "\n" + "</action>\n";
}

bool IsOurs(const std::string& element) {
  for (const ThunarAction& action : kThunarActions) {
    if (element.find(std::string("<unique-id>") + action.uniqueId + "</unique-id>") !=
        std::string::npos) {
      return true;
    }
  }
  return false;
}

// The text without the program's <action> elements, each taken with the
// indentation before it and the line end after it.
std::string WithoutOurActions(const std::string& text) {
  std::string kept;
  std::size_t from = 0;
  while (true) {
    const std::size_t open = text.find("<action>", from);
    if (open == std::string::npos) break;
    const std::size_t close = text.find("</action>", open);
    if (close == std::string::npos) break;
    std::size_t end = close + std::string("</action>").size();
    if (!IsOurs(text.substr(open, end - open))) {
      kept += text.substr(from, end - from);
      from = end;
      continue;
    }
    std::size_t start = open;
    while (start > from && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
    if (end < text.size() && text[end] == '\n') ++end;
    kept += text.substr(from, start - from);
    from = end;
  }
  return kept + text.substr(from);
}

}  // namespace

std::string SettingsMenuEntry(const std::string& execValue) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=tB-rename settings\n"
         "GenericName=MP3 file name tidier\n"
         "Comment=Settings of the context-menu action that tidies MP3 file names\n"
         "Exec=" +
         execValue +
         "\n"
         "Icon=tb-rename\n"
         "Terminal=false\n"
         "Categories=AudioVideo;Audio;Utility;\n"
         "Keywords=mp3;rename;id3;tag;\n";
}

std::string FileManagerAction(const std::string& programPath) {
  // %f first on the line: the command runs once per selected item.
  return std::string("[Desktop Entry]\n") + "Type=Action\n" + "Name=" + kActionName + "\n" +
         "Tooltip=" + kActionComment + "\n" + "Icon=" + kIcon + "\n" +
         "Profiles=mp3-files-and-folders;\n" + "\n" + "[X-Action-Profile mp3-files-and-folders]\n" +
         "Name=MP3 files and folders\n" + "MimeTypes=audio/mpeg;inode/directory;\n" +
         "Exec=" + DesktopExecArgument(programPath) + " %f\n";
}

std::string KdeServiceMenu(const std::string& programPath) {
  // %f: one program per selected file.
  return std::string("[Desktop Entry]\n") + "Type=Service\n" +
         "MimeType=audio/mpeg;inode/directory;\n" + "Actions=tbRename;\n" +
         "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n" + "\n" + "[Desktop Action tbRename]\n" +
         "Name=" + kActionName + "\n" + "Icon=" + kIcon + "\n" +
         "Exec=" + DesktopExecArgument(programPath) + " %f\n";
}

std::string NemoAction(const std::string& programPath) {
  return std::string("[Nemo Action]\n") + "Name=" + kActionName + "\n" +
         "Comment=" + kActionComment + "\n" +
         "Exec=" + KeyFileString(EachSelected(programPath, "%F")) + "\n" + "Icon-Name=" + kIcon +
         "\n" + "Selection=NotNone\n" + "Mimetypes=audio/mpeg;inode/directory;\n" +
         "Quote=double\n";
}

std::string NautilusScript(const std::string& programPath) {
  // Nautilus passes the selected names, relative to the folder it runs the script in.
  return "#!/bin/sh\n"
         "# " +
         std::string(kActionComment) +
         ": one run per selected file or folder.\n"
         "for f in \"$@\"; do " +
         ShellWord(programPath) +
         " \"$f\" & done\n"
         "wait\n";
}

std::optional<std::string> ThunarActionsWith(const std::optional<std::string>& text,
                                             const std::string& programPath) {
  std::string ours;
  for (const ThunarAction& action : kThunarActions) {
    ours += ThunarActionElement(action, programPath);
  }
  if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) {
    return kThunarFileStart + ours + kThunarFileEnd;
  }
  std::string kept = WithoutOurActions(*text);
  const std::size_t end = kept.rfind("</actions>");
  if (end == std::string::npos || text->find("<actions") == std::string::npos) return std::nullopt;
  // Before the closing tag's line, so that taking ours out again gives the
  // text back as it was.
  std::size_t lineStart = end;
  while (lineStart > 0 && (kept[lineStart - 1] == ' ' || kept[lineStart - 1] == '\t')) --lineStart;
  return kept.insert(lineStart, ours);
}

std::optional<std::string> ThunarActionsWithout(const std::string& text) {
  std::string kept = WithoutOurActions(text);
  if (kept == text) return std::nullopt;
  if (kept == std::string(kThunarFileStart) + kThunarFileEnd) return "";
  return kept;
}

}  // namespace tb
