#include "config/shell_verb.h"

#include <optional>

#include "config/settings.h"

namespace tb {
namespace {

const std::string kClasses = "SOFTWARE\\Classes\\";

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
  if (!fileType.empty()) {
    registry.SetKey(kClasses + fileType + "\\shell\\tB-rename\\command\\");
    registry.WriteValue("", Variant::String(ShellVerbCommand(shell.ProgramPath())));
    shell.InstallLauncher();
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
  registry.SetKey("Software\\tarnBrooklet");
  registry.DeleteKey("tB-rename");
  const std::string fileType = ReadFileType(registry);
  // Without a type no verb was registered, and the path would lack its type.
  if (!fileType.empty()) {
    registry.SetKey(kClasses + fileType + "\\shell");
    registry.DeleteKey("tB-rename");
  }
  shell.RemoveLauncher();
  dialogs.ShowWarning(kRegistryEntriesRemoved);
  endProgram();
}

}  // namespace tb
