#pragma once

#include <optional>
#include <string>

// The program's context-menu action for MP3 files and folders in the form
// each Linux file manager reads, and its settings menu item. The action runs
// the program once per selected file or folder, as the shell verb does; none
// of these files claims a MIME type for opening, so the program never becomes
// the application that opens a song or a folder. Texts and paths are UTF-8.
namespace tb {

// The menu item that opens the settings: a desktop entry without MimeType.
// execValue is the Exec value as written (a packaged entry names the
// program by its bare name).
std::string SettingsMenuEntry(const std::string& execValue);

// A FileManager-Actions (DES-EMA) action: PCManFM, PCManFM-Qt, Caja.
std::string FileManagerAction(const std::string& programPath);

// A KDE service menu: Dolphin.
std::string KdeServiceMenu(const std::string& programPath);

// A Nemo action.
std::string NemoAction(const std::string& programPath);

// A Nautilus script, shown under Scripts.
std::string NautilusScript(const std::string& programPath);

// Thunar keeps the user's custom actions in one file, uca.xml. The text with
// the program's actions in place of any earlier ones (told by their unique
// ids), all else kept byte for byte; a fresh file when there is none.
// Nothing when the text is not an actions file this can edit.
std::optional<std::string> ThunarActionsWith(const std::optional<std::string>& text,
                                             const std::string& programPath);
// The text without the program's actions; nothing when it holds none, and
// an empty text when no more is left than a fresh file's frame.
std::optional<std::string> ThunarActionsWithout(const std::string& text);

}  // namespace tb
