#include "mp3/tag_source.h"

#include "core/io_error.h"
#include "core/name_extension.h"
#include "mp3/id3v1_file.h"

namespace tb {

std::string NameFromTag(FileSystem& files, const std::string& folder, const std::string& name) {
  const std::string path = folder + name;
  std::string artist;
  std::string title;
  try {
    // Read-only and without touching attributes: reading a name must work on
    // a read-only medium and must leave nothing changed if the run dies.
    Id3v1File file(files, path, OpenMode::ReadOnly);
    if (file.HasTag()) {
      artist = file.LastRecord().Field(Id3v1Record::kArtist);
      title = file.LastRecord().Field(Id3v1Record::kTitle);
    }
    file.Close();
  } catch (const IoError& error) {
    throw IoError(error.Code(), "Cannot read the ID3v1 tag of '" + path + "': " + error.what());
  }
  return artist + " - " + title + ExtensionWithDot(name);
}

}  // namespace tb
