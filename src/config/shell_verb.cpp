#include "config/shell_verb.h"

#include <optional>
#include <vector>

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

// The Open command of the file type, when it is a string value (an empty
// one included); any other type, a missing value or key give nothing.
std::optional<std::string> ReadPlayer(TRegistryEnhanced& registry, const std::string& fileType) {
  registry.SetKey(kClasses + fileType + "\\shell\\Open\\command\\");
  Variant value;
  registry.ReadValue("", value);
  if (value.Kind() != VariantKind::String) return std::nullopt;
  return value.Text();
}

}  // namespace

std::string ShellVerbCommand(const std::string& programPath) {
  return "\"" + programPath + "\" \"%1\"";
}

void RegisterShellVerb(TRegistryEnhanced& registry, ShellIntegration& shell,
                       const std::function<void(const std::string&)>& logLine) {
  std::string fileType = ReadFileType(registry);
  if (fileType.empty() && !shell.FallbackFileType().empty()) {
    fileType = shell.FallbackFileType();
    registry.SetKey(kMp3ExtensionKey);
    registry.WriteValue("", Variant::String(fileType));
  }
  const std::string command = ShellVerbCommand(shell.ProgramPath());
  if (!fileType.empty()) {
    registry.SetKey(kClasses + fileType + kVerb + "\\command\\");
    registry.WriteValue("", Variant::String(command));
    shell.InstallLauncher();
  }
  // Stays in the menu when the user picks another default player.
  if (const std::string allFiles = shell.AllMp3FilesKey(); !allFiles.empty()) {
    registry.SetKey(kClasses + allFiles + kVerb + "\\command\\");
    registry.WriteValue("", Variant::String(command));
  }

  logLine("   Trying to find your mp3-player....");
  std::optional<std::string> player = ReadPlayer(registry, fileType);
  if (!player) player = shell.DesktopDefaultPlayer();
  if (player) {
    logLine("   Player = " + *player);
    logLine("   Registering tB-rename with " + fileType);
  } else {
    logLine("   Player = NOT FOUND, ERROR #01");
  }
}

void RemoveRegistration(TRegistryEnhanced& registry, ShellIntegration& shell, UserDialogs& dialogs,
                        const std::function<void()>& endProgram) {
  // Straight from the store, which says what it could not delete; where each
  // user keeps the settings, the key above the machine's may not exist.
  RegistryStore& store = registry.Store();
  std::vector<std::string> kept;
  const auto deleteKey = [&](const std::string& path) {
    store.DeleteKeyTree(RootHive::LocalMachine, path);
    if (!store.DeleteFailure().empty()) kept.push_back(store.DeleteFailure());
  };
  deleteKey(kSettingsKey);
  const std::string fileType = ReadFileType(registry);
  // Without a type no verb was registered, and the path would lack its type.
  if (!fileType.empty()) deleteKey(kClasses + fileType + kVerb);
  if (const std::string allFiles = shell.AllMp3FilesKey(); !allFiles.empty()) {
    deleteKey(kClasses + allFiles + kVerb);
  }
  shell.RemoveLauncher();
  // Not fatal: what the user's own keys held is gone all the same.
  if (!kept.empty()) {
    std::string message = kRegistryEntriesKept;
    for (const std::string& failure : kept) message += "\r\n" + failure;
    dialogs.ShowMessage(message);
  }
  dialogs.ShowWarning(kRegistryEntriesRemoved);
  endProgram();
}

}  // namespace tb
