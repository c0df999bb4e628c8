#pragma once

#include <functional>
#include <string>
#include <vector>

#include "components/registry_enhanced.h"
#include "core/journal_store.h"
#include "core/shell_integration.h"
#include "core/user_dialogs.h"

// The context-menu verb "tB-rename" of the file type that owns .mp3, of
// every .mp3 file and of folders, and its removal together with the settings.
namespace tb {

inline constexpr char kMp3ExtensionKey[] = "SOFTWARE\\Classes\\.mp3";
inline constexpr char kRegistryEntriesRemoved[] = "Registry Entries Removed";
inline constexpr char kRegistryEntriesKept[] = "These registry entries could not be removed:";
inline constexpr char kFilesKept[] = "These files could not be removed:";
inline constexpr char kUninstallQuestion[] =
    "Remove tB-rename from the context menus and delete all its settings?";

// The verb's command: the quoted program path and the quoted placeholder,
// "%1" for the file or folder clicked, "%V" for the folder whose empty space
// was.
std::string ShellVerbCommand(const std::string& programPath, const char* placeholder = "%1");

// The file type name of .mp3: the stored one, else the shell's fallback.
// The fallback is used but never written: a store holding it, imported into
// a Windows registry, would take that machine's .mp3 type over.
std::string Mp3FileType(TRegistryEnhanced& registry, ShellIntegration& shell);

// Whether the verb has a command under the .mp3 file type or under the
// shell's key for every .mp3 file: either puts it into the menu.
bool ShellVerbRegistered(TRegistryEnhanced& registry, ShellIntegration& shell);

// Writes the verb's command under the .mp3 file type (Mp3FileType), under
// the shell's keys for every .mp3 file and for folders where it has them
// (a folder's empty space passing that folder), and reports
// the type's player through logLine: the Open command when it is a string,
// the desktop's default player when the type has no Open command, else the
// not-found line. With no file type at all only the verb for every .mp3
// file is written, since the type's key path would lack its type. A write
// the registry refuses passes out.
void RegisterShellVerb(TRegistryEnhanced& registry, ShellIntegration& shell,
                       const std::function<void(const std::string&)>& logLine);

// What a removal left in place, each entry naming it and why.
struct RegistrationLeftovers {
  std::vector<std::string> keys;
  std::vector<std::string> files;
};

// Without asking, deletes the settings key, the verbs, the desktop's action
// files and the undo journal (where there is one), and the keys above the
// settings and the verbs that this leaves empty (a key holding anything
// else stays). Returns what could not be deleted.
RegistrationLeftovers DeleteRegistration(TRegistryEnhanced& registry, ShellIntegration& shell,
                                         JournalStore* undoJournal);

// Asks first (No the default) and does nothing on No. Otherwise deletes as
// DeleteRegistration, says so (and which entries or files could not be
// deleted), and ends the program through endProgram.
void RemoveRegistration(TRegistryEnhanced& registry, ShellIntegration& shell,
                        JournalStore* undoJournal, UserDialogs& dialogs,
                        const std::function<void()>& endProgram);

}  // namespace tb
