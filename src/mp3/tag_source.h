#pragma once

#include <optional>
#include <string>

#include "core/file_system.h"

namespace tb {

// Which tag a name is taken from.
enum class TagChoice { Id3v1, Id3v2First };

// "artist - title" from the ID3v1 tag of folder + name, followed by the
// name's extension; nothing when the file has no tag, or when its artist and
// title are both empty once trimmed, so that such a file keeps its own name.
// With Id3v2First, a tag at the file's start whose artist or title is usable
// (ReadId3v2Names) and not blank gives them instead. Raises IoError naming
// the file when it cannot be read, also for a file shorter than an ID3v1
// tag whose ID3v2 tag gave nothing.
std::optional<std::string> NameFromTag(FileSystem& files, const std::string& folder,
                                       const std::string& name,
                                       TagChoice choice = TagChoice::Id3v1);

}  // namespace tb
