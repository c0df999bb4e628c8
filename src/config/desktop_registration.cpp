/*
 * Writes and removes the program's desktop files through a DesktopFiles object, and looks up the
 * default application for a MIME type. Every target path is built from the first config or data
 * folder; the other data folders are only read, to find an installed menu item or an entry's Exec
 * line. Register and Remove pass each write or removal through Collect, so one runtime_error does
 * not stop the rest, and each returns the collected messages. DesktopDefaultCommand checks the
 * mimeapps.list files before the mimeinfo.cache files and returns the first Exec line found.
 */
#include "config/desktop_registration.h"

#include <stdexcept>

#include "config/desktop_actions.h"
#include "config/desktop_entry_text.h"

namespace tb {
namespace {

constexpr char kEntryName[] = "tb-rename.desktop";

// Runs one file operation; a failure becomes a line of the result.
template <typename Operation>
void Collect(std::vector<std::string>& failures, Operation operation) {
  // Only std::runtime_error and its subclasses are caught; any other exception leaves the caller
  // and skips the later operations.
  try {
    operation();
  } catch (const std::runtime_error& error) {
    failures.emplace_back(error.what());
  }
}

// Whether a data folder other than the user's own has the menu item.
bool OtherFolderHasEntry(DesktopFiles& desktop) {
  const std::vector<std::string>& data = desktop.Folders().data;
  // Index 0 is the user's own data folder, where the item is written, so the scan starts at 1; a
  // list with one folder gives false.
  for (std::size_t i = 1; i < data.size(); ++i) {
    if (desktop.Read(data[i] + "/applications/" + kEntryName)) return true;
  }
  return false;
}

// The mimeapps.list files in the order the desktop reads them.
std::vector<std::string> MimeappsLists(const DesktopFolders& folders) {
  std::vector<std::string> files;
  // Example: with desktops {X} and folder F, this adds F/X-mimeapps.list and then F/mimeapps.list,
  // so desktop-specific lists come first in each folder.
  const auto addFolder = [&](const std::string& folder) {
    for (const std::string& desktop : folders.desktops) {
      files.push_back(folder + "/" + desktop + "-mimeapps.list");
    }
    files.push_back(folder + "/mimeapps.list");
  };
  for (const std::string& folder : folders.config) addFolder(folder);
  for (const std::string& folder : folders.data) addFolder(folder + "/applications");
  return files;
}

std::optional<std::string> ExecOf(DesktopFiles& desktop, const std::string& desktopId) {
  for (const std::string& folder : desktop.Folders().data) {
    // The first folder that holds the entry decides, even when that copy has no Exec key; later
    // folders are not tried then.
    if (const auto text = desktop.Read(folder + "/applications/" + desktopId)) {
      return KeyFileValue(*text, "Desktop Entry", "Exec");
    }
  }
  return std::nullopt;
}

// The Exec line of the first entry of the list that exists and has one.
std::optional<std::string> FirstCommand(DesktopFiles& desktop, const std::string& list) {
  for (const std::string& desktopId : KeyFileList(list)) {
    if (auto command = ExecOf(desktop, desktopId)) return command;
  }
  return std::nullopt;
}

}  // namespace

std::vector<DesktopActionFile> DesktopActionFiles(const DesktopFolders& folders,
                                                  const std::string& programPath) {
  // front() requires a non-empty data folder list.
  const std::string& data = folders.data.front();
  return {
      {data + "/file-manager/actions/tb-rename.desktop", FileManagerAction(programPath), false},
      // KDE runs service menus of the user's own only when they are executable.
      {data + "/kio/servicemenus/tb-rename.desktop", KdeServiceMenu(programPath), true},
      {data + "/nemo/actions/tb-rename.nemo_action", NemoAction(programPath), false},
      {data + "/nautilus/scripts/tB-rename", NautilusScript(programPath), true},
  };
}

std::string ThunarActionsPath(const DesktopFolders& folders) {
  return folders.config.front() + "/Thunar/uca.xml";
}

std::string SettingsMenuEntryPath(const DesktopFolders& folders) {
  return folders.data.front() + "/applications/" + kEntryName;
}

std::vector<std::string> RegisterDesktopActions(DesktopFiles& desktop) {
  const DesktopFolders& folders = desktop.Folders();
  const std::string program = desktop.ProgramPath();
  std::vector<std::string> failures;
  for (const DesktopActionFile& file : DesktopActionFiles(folders, program)) {
    Collect(failures, [&] { desktop.Write(file.path, file.text, file.executable); });
  }
  const std::string thunar = ThunarActionsPath(folders);
  // A missing file reads as nothing, and ThunarActionsWith turns that into a fresh actions file;
  // nothing back means the existing text has no actions frame, so the file is left untouched.
  if (const auto text = ThunarActionsWith(desktop.Read(thunar), program)) {
    Collect(failures, [&] { desktop.Write(thunar, *text, false); });
  } else {
    failures.push_back("cannot add to " + thunar + ": not an actions file");
  }
  // The user's own item would hide the package's, and outlive it; an
  // earlier version's item (one that opened MP3 files) goes too.
  const std::string entry = SettingsMenuEntryPath(folders);
  if (OtherFolderHasEntry(desktop)) {
    Collect(failures, [&] { desktop.Remove(entry); });
  } else {
    Collect(failures,
            [&] { desktop.Write(entry, SettingsMenuEntry(DesktopExecArgument(program)), false); });
  }
  return failures;
}

std::vector<std::string> RemoveDesktopActions(DesktopFiles& desktop) {
  const DesktopFolders& folders = desktop.Folders();
  std::vector<std::string> failures;
  // Only the paths are used for removal, so an empty program path does no harm to the texts.
  for (const DesktopActionFile& file : DesktopActionFiles(folders, "")) {
    Collect(failures, [&] { desktop.Remove(file.path); });
  }
  const std::string thunar = ThunarActionsPath(folders);
  if (const auto text = desktop.Read(thunar)) {
    // Nothing back means none of ours is in the file, so it is not rewritten; an empty text means
    // only the bare frame remains, and the file goes.
    if (const auto kept = ThunarActionsWithout(*text)) {
      Collect(failures, [&] {
        if (kept->empty()) {
          desktop.Remove(thunar);
        } else {
          desktop.Write(thunar, *kept, false);
        }
      });
    }
  }
  // The menu item is removed whether or not another folder holds one.
  Collect(failures, [&] { desktop.Remove(SettingsMenuEntryPath(folders)); });
  return failures;
}

std::optional<std::string> DesktopDefaultCommand(DesktopFiles& desktop,
                                                 const std::string& mimeType) {
  const DesktopFolders& folders = desktop.Folders();
  // A list that names the type but whose entries lack a file or an Exec line does not end the
  // search; the next list is tried.
  for (const std::string& list : MimeappsLists(folders)) {
    const auto text = desktop.Read(list);
    if (!text) continue;
    const auto defaults = KeyFileValue(*text, "Default Applications", mimeType);
    if (!defaults) continue;
    if (auto command = FirstCommand(desktop, *defaults)) return command;
  }
  // The caches are read only after no mimeapps.list gave a command.
  for (const std::string& folder : folders.data) {
    const auto cache = desktop.Read(folder + "/applications/mimeinfo.cache");
    if (!cache) continue;
    const auto listed = KeyFileValue(*cache, "MIME Cache", mimeType);
    if (!listed) continue;
    if (auto command = FirstCommand(desktop, *listed)) return command;
  }
  return std::nullopt;
}

}  // namespace tb
