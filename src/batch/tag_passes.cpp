#include "batch/tag_passes.h"

#include <algorithm>

#include "batch/writable_while_open.h"
#include "components/variant.h"
#include "core/io_error.h"
#include "core/paths.h"
#include "core/windows1252.h"
#include "mp3/id3v1_file.h"

namespace tb {
namespace {

std::string ReadComment(TRegistryEnhanced& registry) {
  Variant value;
  registry.ReadValue("ID3TagComment", value);
  return VariantToText(value);
}

// Every occurrence, searching again from the start after each removal, so
// that one formed by a removal goes too.
void RemoveEvery(std::string& text, const std::string& piece) {
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece)) {
    text.erase(at, piece.size());
  }
}

// Whether the file has other names: a tag written through this one would
// change what they hold too (a download client seeding from one, say).
bool HasOtherNames(FileSystem& files, const std::string& path) {
  const auto file = files.OpenBinary(path, OpenMode::ReadOnly);
  const bool linked = file->LinkCount() > 1;
  file->Close();
  return linked;
}

// Opens path for writing with its read-only bit cleared meanwhile, runs work
// on it and closes it; a failure names the file and what was being done,
// and is noted with the system's reason as what became of the file
// (failedAs). A file with other names is left alone and noted in the batch,
// once.
template <typename Work>
void WithTagOf(BatchContext& batch, const std::string& path, const std::string& doing,
               FileOutcome failedAs, Work work) {
  FileSystem& files = batch.files;
  try {
    if (HasOtherNames(files, path)) {
      auto& noted = batch.untaggedLinked;
      if (std::find(noted.begin(), noted.end(), path) == noted.end()) noted.push_back(path);
      return;
    }
    WritableWhileOpen writable(files, path);
    Id3v1File file(files, path, OpenMode::ReadWrite);
    work(file);
    file.Close();
  } catch (const IoError& error) {
    batch.fileNotes.push_back(
        {.outcome = failedAs, .path = path, .reason = error.Reason(), .failed = true});
    throw IoError(error.Code(), "cannot " + doing + " '" + path + "': " + error.what(),
                  error.Reason(),
                  error.OutOfResources() ? IoErrorKind::kOutOfResources : IoErrorKind::kOther);
  }
}

}  // namespace

TagTexts TagTextsFromName(const std::string& name) {
  const std::size_t dash = name.find('-');
  TagTexts texts;
  if (dash == std::string::npos) {
    texts.title = Trim(name);
  } else {
    texts.title = Trim(name.substr(dash + 1));
    texts.artist = name.substr(0, dash);
  }
  RemoveEvery(texts.title, ".mp3");
  return texts;
}

void TagPass(BatchContext& batch) {
  const RunOptions& options = batch.options;
  std::string comment;
  if (options.BatchID3Comment) {
    comment = ReadComment(batch.registry);
    batch.logLine("   Adding the ID3TAGComment: " + comment);
  }
  if (options.BatchID3Tag) batch.logLine("   Adding the ID3TAG (Artist + Song)");

  SearchFiles(batch);
  const char separator = batch.files.Separator();
  PassProgress progress(batch.progress, batch.finder.FilesFound().size());
  for (const std::string& path : batch.finder.FilesFound()) {
    progress.FileBegins();
    WithTagOf(batch, path, "tag", FileOutcome::kLeftUntagged, [&](Id3v1File& file) {
      Id3v1Record record = file.HasTag() ? file.LastRecord() : Id3v1Record();
      if (options.BatchID3Comment) record.SetField(Id3v1Record::kComment, comment);
      if (options.BatchID3Tag) {
        const TagTexts texts = TagTextsFromName(FileNamePart(path, separator));
        record.SetField(Id3v1Record::kTitle, texts.title);
        record.SetField(Id3v1Record::kArtist, texts.artist);
      }
      file.Write(record);
    });
  }
}

void StripTagsPass(BatchContext& batch) {
  batch.logLine("   Batch Removing All ID3TAGS..");
  SearchFiles(batch);
  PassProgress progress(batch.progress, batch.finder.FilesFound().size());
  for (const std::string& path : batch.finder.FilesFound()) {
    progress.FileBegins();
    WithTagOf(batch, path, "remove the tag of", FileOutcome::kKeptTag,
              [](Id3v1File& file) { file.CutTag(); });
  }
}

}  // namespace tb
