/*
 * Sets apart files the probe does not report as kNotLowBitrate. As the options select, it moves
 * them under lowbitrate/<text>/ beside them, marks their names with the probe's text, or both.
 * MarkedName builds the marked name. LowBitratePass checks folder names and places the way
 * ArtistDirPass does and moves files with MoveFoundFile.
 */
#include "batch/low_bitrate_pass.h"

#include "core/folder_case.h"
#include "core/name_extension.h"
#include "core/paths.h"
#include "mp3/bitrate_probe.h"

namespace tb {
namespace {

std::string MarkOf(const std::string& text, const std::string& bitDisplay) {
  if (bitDisplay == "[bitrate,stereo]") return "[" + text + "]";
  if (bitDisplay == "@bitrate,stereo") return "@" + text;
  return "(" + text + ")";
}

}  // namespace

std::string MarkedName(const std::string& name, const std::string& text,
                       const std::string& bitDisplay) {
  const std::string extension = ExtensionWithDot(name);
  const std::string mark = MarkOf(text, bitDisplay) + extension;
  // A name that ends in its mark was marked before and keeps it; a piece
  // like the mark or the extension inside the name is part of the name.
  if (name.ends_with(mark)) return name;
  return name.substr(0, name.size() - extension.size()) + mark;
}

void LowBitratePass(BatchContext& batch) {
  const RunOptions& options = batch.options;
  batch.logLine("   ADDING Bitvalue to Lowquality files");
  SearchFiles(batch);
  const char separator = batch.files.Separator();
  std::set<std::string> refusedFolders;
  PassProgress progress(batch.progress, batch.finder.FilesFound().size());
  for (const std::string& path : batch.finder.FilesFound()) {
    progress.FileBegins();
    const std::string text = ProbeBitrate(batch.files, path);
    if (text == kNotLowBitrate) continue;
    const std::size_t nameStart = FileNameStart(path, separator);
    std::string folder = path.substr(0, nameStart);
    std::string name = path.substr(nameStart);
    if (options.lessThan128) {
      const std::string lowbitrate = folder + FolderNameInUse(batch.files, folder, "lowbitrate");
      // The probe's text becomes a folder name, so it is checked before anything is looked up; the
      // note names the path the folder would have had.
      if (!batch.files.IsValidFolderName(text)) {
        TellFilesStay(batch, path, lowbitrate + separator + text, kNotAFolderName, refusedFolders);
        continue;
      }
      // Not even looked into when it is a link.
      if (!IsUsableTargetFolder(batch, path, lowbitrate, refusedFolders)) continue;
      // The sub-folder's spelling is looked up inside lowbitrate, which is why lowbitrate itself
      // is checked first.
      folder = lowbitrate + separator + FolderNameInUse(batch.files, lowbitrate + separator, text);
      if (!IsUsableTargetFolder(batch, path, folder, refusedFolders)) continue;
      // folder gets its trailing separator back, like the unmoved case, where folder is the path
      // up to nameStart.
      folder += separator;
      batch.files.ForceDirectoryPath(folder);
    }
    if (options.addBitrateInfo) name = MarkedName(name, text, options.bitDisplay);
    const std::string target = JoinPath(folder, name);
    // When neither option changes the path, no move is tried, so a file already marked and in
    // place gets no note.
    if (target != path) MoveFoundFile(batch, path, target);
  }
}

}  // namespace tb
