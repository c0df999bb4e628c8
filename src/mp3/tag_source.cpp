#include "mp3/tag_source.h"

#include "core/io_error.h"
#include "core/name_extension.h"
#include "core/windows1252.h"
#include "mp3/id3v1_file.h"
#include "mp3/id3v2_file.h"

namespace tb {

namespace {

std::optional<std::string> TagName(const std::string& artist, const std::string& title,
                                   const std::string& name) {
  if (artist.empty() && title.empty()) return std::nullopt;
  return artist + " - " + title + ExtensionWithDot(name);
}

std::optional<Id3v2Names> Id3v2NamesOf(FileSystem& files, const std::string& path) {
  try {
    // Read-only and without touching attributes, as for the ID3v1 tag.
    const auto file = files.OpenBinary(path, OpenMode::ReadOnly);
    auto names = ReadId3v2Names(*file);
    file->Close();
    return names;
  } catch (const IoError& error) {
    throw IoError(error.Code(), "Cannot read the ID3v2 tag of '" + path + "': " + error.what());
  }
}

}  // namespace

std::optional<std::string> NameFromTag(FileSystem& files, const std::string& folder,
                                       const std::string& name, TagChoice choice) {
  const std::string path = folder + name;
  if (choice == TagChoice::Id3v2First) {
    if (const auto names = Id3v2NamesOf(files, path)) {
      if (auto tagged = TagName(Trim(names->artist), Trim(names->title), name)) return tagged;
    }
  }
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
  return TagName(artist, title, name);
}

}  // namespace tb
