#include "config/shell_verb.h"

#include <optional>
#include <vector>

#include "config/desktop_registration.h"
#include "config/settings.h"

namespace tb {
namespace {

const std::string kClasses = "SOFTWARE\\Classes\\";
const std::string kVerb = "\\shell\\tB-rename";

std::string ReadFileType(TRegistryEnhanced& registry) {
  registry.SetKey(kMp3ExtensionKey);
  Variant value;
  registry.ReadValue("", value);
  return VariantToText(value);
}

std::string OpenCommandKey(const std::string& fileType) {
  return kClasses + fileType + "\\shell\\Open\\command\\";
}

// Whether the Open command has a value of any type, or one that cannot be
// read.
bool OpenCommandStored(TRegistryEnhanced& registry, const std::string& fileType) {
  try {
    const auto reading =
        registry.Store().ReadValue(RootHive::LocalMachine, OpenCommandKey(fileType), "");
    return reading && reading->type;
  } catch (const ERegistryException&) {
    return true;
  }
}

// The Open command of the file type, when it is a string value (an empty
// one included). Any other type gives nothing, as the registry's own
// verbs would; only a type without an Open command asks the desktop.
std::optional<std::string> ReadPlayer(TRegistryEnhanced& registry, ShellIntegration& shell,
                                      const std::string& fileType) {
  registry.SetKey(OpenCommandKey(fileType));
  Variant value;
  registry.ReadValue("", value);
  if (value.Kind() == VariantKind::String) return value.Text();
  if (OpenCommandStored(registry, fileType)) return std::nullopt;
  DesktopFiles* desktop = shell.Desktop();
  if (desktop == nullptr) return std::nullopt;
  return DesktopDefaultCommand(*desktop, kMp3MimeType);
}

// Keys left empty once the verb is gone, up to "SOFTWARE\Classes": in a
// store of the program's own they are all its making.
void RemoveEmptiedKeys(RegistryStore& store, std::string key) {
  while (key.size() >= kClasses.size() - 1 && store.DeleteKeyIfEmpty(RootHive::LocalMachine, key)) {
    key.erase(key.rfind('\\'));
  }
}

}  // namespace

std::string Mp3FileType(TRegistryEnhanced& registry, ShellIntegration& shell) {
  const std::string stored = ReadFileType(registry);
  return stored.empty() ? shell.FallbackFileType() : stored;
}

std::string ShellVerbCommand(const std::string& programPath) {
  return "\"" + programPath + "\" \"%1\"";
}

void RegisterShellVerb(TRegistryEnhanced& registry, ShellIntegration& shell,
                       const std::function<void(const std::string&)>& logLine) {
  const std::string fileType = Mp3FileType(registry, shell);
  const std::string command = ShellVerbCommand(shell.ProgramPath());
  if (!fileType.empty()) {
    registry.SetKey(kClasses + fileType + kVerb + "\\command\\");
    registry.WriteValue("", Variant::String(command));
    if (DesktopFiles* desktop = shell.Desktop()) {
      for (const std::string& failure : RegisterDesktopActions(*desktop)) {
        logLine("   " + failure);
      }
    }
  }
  // Stays in the menu when the user picks another default player.
  if (const std::string allFiles = shell.AllMp3FilesKey(); !allFiles.empty()) {
    registry.SetKey(kClasses + allFiles + kVerb + "\\command\\");
    registry.WriteValue("", Variant::String(command));
  }

  logLine("   Trying to find your mp3-player....");
  const std::optional<std::string> player = ReadPlayer(registry, shell, fileType);
  if (player) {
    logLine("   Player = " + *player);
    logLine("   Registering tB-rename with " + fileType);
  } else {
    logLine("   Player = NOT FOUND, ERROR #01");
  }
}

void RemoveRegistration(TRegistryEnhanced& registry, ShellIntegration& shell,
                        JournalStore* undoJournal, UserDialogs& dialogs,
                        const std::function<void()>& endProgram) {
  if (!dialogs.ConfirmNoByDefault(kUninstallQuestion)) return;
  // Straight from the store, which says what it could not delete; where each
  // user keeps the settings, the key above the machine's may not exist.
  RegistryStore& store = registry.Store();
  std::vector<std::string> kept;
  const auto deleteKey = [&](const std::string& path) {
    store.DeleteKeyTree(RootHive::LocalMachine, path);
    if (!store.DeleteFailure().empty()) kept.push_back(store.DeleteFailure());
  };
  deleteKey(kSettingsKey);
  const std::string fileType = Mp3FileType(registry, shell);
  // Without a type no verb was registered, and the path would lack its type.
  if (!fileType.empty()) {
    deleteKey(kClasses + fileType + kVerb);
    if (!shell.FallbackFileType().empty()) {
      RemoveEmptiedKeys(store, kClasses + fileType + "\\shell");
    }
  }
  if (const std::string allFiles = shell.AllMp3FilesKey(); !allFiles.empty()) {
    deleteKey(kClasses + allFiles + kVerb);
  }
  std::vector<std::string> filesKept;
  if (DesktopFiles* desktop = shell.Desktop()) filesKept = RemoveDesktopActions(*desktop);
  if (undoJournal != nullptr) {
    try {
      undoJournal->Remove();
    } catch (const std::exception& error) {
      filesKept.emplace_back(error.what());
    }
  }
  // Not fatal: what the user's own keys held is gone all the same.
  const auto tell = [&](const char* heading, const std::vector<std::string>& failures) {
    if (failures.empty()) return;
    std::string message = heading;
    for (const std::string& failure : failures) message += "\r\n" + failure;
    dialogs.ShowMessage(message);
  };
  tell(kRegistryEntriesKept, kept);
  tell(kFilesKept, filesKept);
  dialogs.ShowWarning(kRegistryEntriesRemoved);
  endProgram();
}

}  // namespace tb
