/*
 * Sorts each found file into a folder beside it, named after the text before the first dash of the
 * file's own name. ArtistDirPass searches afresh and gets the folder name from ArtistFolderName.
 * It checks that name with the file layer and the folder's place with IsUsableTargetFolder, then
 * creates the folder and moves the file through MoveFoundFile. refusedFolders lives for the whole
 * loop, so each refused folder is logged once.
 */
#include "batch/artist_dir_pass.h"

#include "core/folder_case.h"
#include "core/paths.h"
#include "core/windows1252.h"

namespace tb {

std::string ArtistFolderName(const std::string& name, char separator) {
  // Example: "Abba - Waterloo.mp3" cuts at index 5, and "Abba " trims to "Abba"; for "Abba-Mix -
  // X.mp3" the first dash wins, giving "Abba".
  const std::size_t dash = name.find('-');
  if (dash == std::string::npos) return "";
  std::string artist = Trim(name.substr(0, dash));
  return IsBareName(artist, separator) ? artist : "";
}

void ArtistDirPass(BatchContext& batch) {
  batch.logLine("   Moving files to Artist Directory");
  SearchFiles(batch);
  const char separator = batch.files.Separator();
  std::set<std::string> refusedFolders;
  PassProgress progress(batch.progress, batch.finder.FilesFound().size());
  for (const std::string& path : batch.finder.FilesFound()) {
    progress.FileBegins();
    const std::size_t nameStart = FileNameStart(path, separator);
    const std::string name = path.substr(nameStart);
    const std::string artist = ArtistFolderName(name, separator);
    if (artist.empty()) continue;
    const std::string parent = path.substr(0, nameStart);
    // A folder the platform would spell otherwise (or hide) is never made.
    if (!batch.files.IsValidFolderName(artist)) {
      TellFilesStay(batch, path, parent + artist, kNotAFolderName, refusedFolders);
      continue;
    }
    const std::string folder = parent + FolderNameInUse(batch.files, parent, artist);
    if (!IsUsableTargetFolder(batch, path, folder, refusedFolders)) continue;
    batch.files.ForceDirectoryPath(folder);
    MoveFoundFile(batch, path, folder + separator + name);
  }
}

}  // namespace tb
