#pragma once

#include <functional>
#include <string>

#include "components/registry_enhanced.h"
#include "core/journal_store.h"
#include "core/shell_integration.h"
#include "core/user_dialogs.h"

// The context-menu verb "tB-rename" of the file type that owns .mp3, and
// its removal together with the settings.
namespace tb {

inline constexpr char kMp3ExtensionKey[] = "SOFTWARE\\Classes\\.mp3";
inline constexpr char kRegistryEntriesRemoved[] = "Registry Entries Removed";
inline constexpr char kRegistryEntriesKept[] = "These registry entries could not be removed:";
inline constexpr char kFilesKept[] = "These files could not be removed:";
inline constexpr char kUninstallQuestion[] =
    "Remove tB-rename from the context menus and delete all its settings?";

// The verb's command: the quoted program path and the quoted %1.
std::string ShellVerbCommand(const std::string& programPath);

// The file type name of .mp3: the stored one, else the shell's fallback.
// The fallback is used but never written: a store holding it, imported into
// a Windows registry, would take that machine's .mp3 type over.
std::string Mp3FileType(TRegistryEnhanced& registry, ShellIntegration& shell);

// Writes the verb's command under the .mp3 file type (Mp3FileType), and
// under the shell's key for every .mp3 file where it has one, and reports
// the type's player through logLine: the Open command when it is a string,
// the desktop's default player when the type has no Open command, else the
// not-found line. With no file type at all only the verb for every .mp3
// file is written, since the type's key path would lack its type. A write
// the registry refuses passes out.
void RegisterShellVerb(TRegistryEnhanced& registry, ShellIntegration& shell,
                       const std::function<void(const std::string&)>& logLine);

// Asks first (No the default) and does nothing on No. Otherwise deletes the
// settings key, the verbs, the desktop's action files and the undo journal
// (where there is one), says so (and which entries or files could not be
// deleted), and ends the program through endProgram. In a store of the program's own (the shell has
// a fallback type) the keys the verb leaves empty go too.
void RemoveRegistration(TRegistryEnhanced& registry, ShellIntegration& shell,
                        JournalStore* undoJournal, UserDialogs& dialogs,
                        const std::function<void()>& endProgram);

}  // namespace tb
