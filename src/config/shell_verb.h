#pragma once

#include <functional>
#include <string>

#include "components/registry_enhanced.h"
#include "core/shell_integration.h"
#include "core/user_dialogs.h"

// The context-menu verb "tB-rename" of the file type that owns .mp3, and
// its removal together with the settings.
namespace tb {

inline constexpr char kMp3ExtensionKey[] = "SOFTWARE\\Classes\\.mp3";
inline constexpr char kRegistryEntriesRemoved[] = "Registry Entries Removed";
inline constexpr char kRegistryEntriesKept[] = "These registry entries could not be removed:";

// The verb's command: the quoted program path and the quoted %1.
std::string ShellVerbCommand(const std::string& programPath);

// Writes the verb's command under the .mp3 file type, and under the shell's
// key for every .mp3 file where it has one, and reports the type's player
// through logLine. With no file type for .mp3 the store first gets
// the shell's fallback type; when there is none either, nothing is written,
// since the key path would lack its type. A write the registry refuses
// passes out.
void RegisterShellVerb(TRegistryEnhanced& registry, ShellIntegration& shell,
                       const std::function<void(const std::string&)>& logLine);

// Deletes the settings key and the verbs, says so (and which entries the
// registry refused to delete), and ends the program through endProgram.
void RemoveRegistration(TRegistryEnhanced& registry, ShellIntegration& shell, UserDialogs& dialogs,
                        const std::function<void()>& endProgram);

}  // namespace tb
