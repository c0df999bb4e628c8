#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "batch/batch_progress.h"
#include "batch/file_notes.h"
#include "components/file_find.h"
#include "components/registry_enhanced.h"
#include "core/file_system.h"
#include "core/run_options.h"
#include "core/user_dialogs.h"

namespace tb {

// What the renaming loop and the passes of a batch work with. The batch owns
// its options and its current folder; the finder, the file layer, the
// settings and the dialogs are its owner's (the main window's, or a
// preview's). Every pass has the form void Pass(BatchContext&).
struct BatchContext {
  TFileFind& finder;
  FileSystem& files;
  // The settings, its key set by the options' load.
  TRegistryEnhanced& registry;
  UserDialogs& dialogs;
  std::function<void(const std::string&)> logLine;
  // Also told each log line saying why files stay where a pass would have
  // moved them (TellFilesStay); a preview keeps them as notes of its plan.
  std::function<void(const std::string&)> stayNote{};
  // Told each file a log line before it stands for, one at a time: the
  // window's log keeps them without growing for them, a preview keeps them
  // as notes of its plan.
  std::function<void(const std::string&)> fileLine{};
  // Files a tag pass left alone because they have other hard links, told
  // once per batch (TellFilesLeftUntagged).
  std::vector<std::string> untaggedLinked{};
  // Each file the batch left alone or failed on, with the reason, in the
  // order met.
  std::vector<FileNote> fileNotes{};
  // Told fileNotes once the file work ends, also when an error ends it.
  std::function<void(const std::vector<FileNote>&)> tellFiles{};
  // Told how far each pass is; none: nobody watches.
  BatchProgress* progress = nullptr;
  // Filled from the settings by RunFileWork (recurseSub before it, by the owner).
  RunOptions options{};
  // Directory of the file being renamed, with its trailing separator.
  std::string currentFileDir{};
};

// The finder's search; when it fails, "error reading drive" is shown and the
// batch goes on with what was found until then.
void SearchFiles(BatchContext& batch);

// The batch's first step after its first search: files a change of case
// cut short left under temporary names in the folders searched go back
// under the names they stand for, each folder under its lock. A folder
// that cannot be done keeps them. True when any went back, so that the
// search is made again.
bool PutBackTemporaries(BatchContext& batch);

// Why a file found by the masks is not worked on.
inline constexpr char kOutsideCodePage[] = "its name has characters outside Windows-1252";

// Notes each file the search left out for a name outside Windows-1252, the
// path in its escaped core form, as left alone for kOutsideCodePage.
void TellNamesOutsideCodePage(BatchContext& batch);

// Says once per folder (told keeps the folders already named) that files
// stay out of folder, and why ("it is a link"): on the log, and to
// stayNote; and notes that the file at path stays.
void TellFilesStay(BatchContext& batch, const std::string& path, const std::string& folder,
                   const std::string& why, std::set<std::string>& told);

// Says how many files the tag passes left untagged because other hard links
// share their contents, on the log and to stayNote, then names each to
// fileLine; nothing when there are none.
void TellFilesLeftUntagged(BatchContext& batch);

// Moves a found file into another folder. A move never replaces a file;
// one that is not made is noted (kStays) with the reason: the name taken
// there, something else than a file now at the file's own name (a link
// swapped in since the search, which the file layer put back), or what the
// file layer or the system said.
void MoveFoundFile(BatchContext& batch, const std::string& path, const std::string& target);

// Notes a rename or move that result says was not made, with its reason;
// taken: the name to show for a target that exists.
void NoteNotMade(BatchContext& batch, FileOutcome outcome, const std::string& path,
                 const RenameResult& result, const std::string& taken);

// Why a folder named after a file is not made.
inline constexpr char kNotAFolderName[] = "it is no valid folder name here";

// Whether folder may take the file at path that a pass moves there: missing
// (the pass makes it) or a real folder. A link or junction, or anything else
// in its place, is not used: the file stays, and TellFilesStay says why.
bool IsUsableTargetFolder(BatchContext& batch, const std::string& path, const std::string& folder,
                          std::set<std::string>& told);

}  // namespace tb
