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

// A key the verb goes under and the placeholder its command passes.
struct VerbPlace {
  std::string key;  // below SOFTWARE\Classes
  const char* placeholder;
};

// Every key the verb is registered under, the file type's first; with no
// file type, none for it, since the path would lack its type. A folder's
// empty space comes before the folder, so that removing them in this order
// empties the folder's key last.
std::vector<VerbPlace> VerbPlaces(const std::string& fileType, ShellIntegration& shell) {
  std::vector<VerbPlace> places;
  if (!fileType.empty()) places.push_back({fileType, "%1"});
  // Stays in the menu when the user picks another default player.
  if (std::string allFiles = shell.AllMp3FilesKey(); !allFiles.empty()) {
    places.push_back({std::move(allFiles), "%1"});
  }
  if (const std::string folders = shell.AllFoldersKey(); !folders.empty()) {
    places.push_back({folders + "\\Background", "%V"});
    places.push_back({folders, "%1"});
  }
  return places;
}

// The key and each key above it while it is left empty: keys that held
// nothing but what was just deleted.
void RemoveEmptiedKeys(RegistryStore& store, std::string key) {
  while (store.DeleteKeyIfEmpty(RootHive::LocalMachine, key)) {
    const std::size_t parent = key.rfind('\\');
    if (parent == std::string::npos) return;
    key.erase(parent);
  }
}

}  // namespace

std::string Mp3FileType(TRegistryEnhanced& registry, ShellIntegration& shell) {
  const std::string stored = ReadFileType(registry);
  return stored.empty() ? shell.FallbackFileType() : stored;
}

std::string ShellVerbCommand(const std::string& programPath, const char* placeholder) {
  return "\"" + programPath + "\" \"" + placeholder + "\"";
}

bool ShellVerbRegistered(TRegistryEnhanced& registry, ShellIntegration& shell) {
  const std::string fileType = Mp3FileType(registry, shell);
  std::vector<std::string> places;
  if (!fileType.empty()) places.push_back(fileType);
  if (const std::string allFiles = shell.AllMp3FilesKey(); !allFiles.empty()) {
    places.push_back(allFiles);
  }
  for (const std::string& place : places) {
    registry.SetKey(kClasses + place + kVerb + "\\command\\");
    Variant value;
    registry.ReadValue("", value);
    if (!VariantToText(value).empty()) return true;
  }
  return false;
}

void RegisterShellVerb(TRegistryEnhanced& registry, ShellIntegration& shell,
                       const std::function<void(const std::string&)>& logLine) {
  const std::string fileType = Mp3FileType(registry, shell);
  const std::string programPath = shell.ProgramPath();
  for (const VerbPlace& place : VerbPlaces(fileType, shell)) {
    registry.SetKey(kClasses + place.key + kVerb + "\\command\\");
    registry.WriteValue("", Variant::String(ShellVerbCommand(programPath, place.placeholder)));
  }
  if (DesktopFiles* desktop = shell.Desktop(); desktop != nullptr && !fileType.empty()) {
    for (const std::string& failure : RegisterDesktopActions(*desktop)) {
      logLine("   " + failure);
    }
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

RegistrationLeftovers DeleteRegistration(TRegistryEnhanced& registry, ShellIntegration& shell,
                                         JournalStore* undoJournal) {
  // Straight from the store, which says what it could not delete; where each
  // user keeps the settings, the key above the machine's may not exist.
  RegistryStore& store = registry.Store();
  RegistrationLeftovers left;
  const auto deleteKey = [&](const std::string& path) {
    store.DeleteKeyTree(RootHive::LocalMachine, path);
    if (!store.DeleteFailure().empty()) left.keys.push_back(store.DeleteFailure());
  };
  deleteKey(kSettingsKey);
  const std::string settings = kSettingsKey;
  RemoveEmptiedKeys(store, settings.substr(0, settings.rfind('\\')));
  for (const VerbPlace& place : VerbPlaces(Mp3FileType(registry, shell), shell)) {
    deleteKey(kClasses + place.key + kVerb);
    RemoveEmptiedKeys(store, kClasses + place.key + "\\shell");
  }
  if (DesktopFiles* desktop = shell.Desktop()) left.files = RemoveDesktopActions(*desktop);
  if (undoJournal != nullptr) {
    try {
      undoJournal->Remove();
    } catch (const std::exception& error) {
      left.files.emplace_back(error.what());
    }
  }
  return left;
}

void RemoveRegistration(TRegistryEnhanced& registry, ShellIntegration& shell,
                        JournalStore* undoJournal, UserDialogs& dialogs,
                        const std::function<void()>& endProgram) {
  if (!dialogs.ConfirmNoByDefault(kUninstallQuestion)) return;
  const RegistrationLeftovers left = DeleteRegistration(registry, shell, undoJournal);
  // Not fatal: what the user's own keys held is gone all the same.
  const auto tell = [&](const char* heading, const std::vector<std::string>& failures) {
    if (failures.empty()) return;
    std::string message = heading;
    for (const std::string& failure : failures) message += "\r\n" + failure;
    dialogs.ShowMessage(message);
  };
  tell(kRegistryEntriesKept, left.keys);
  tell(kFilesKept, left.files);
  dialogs.ShowWarning(kRegistryEntriesRemoved);
  endProgram();
}

}  // namespace tb
