#pragma once

#include <string>

namespace tb::testing {

// A 128-byte ID3v1 tag with a title and an artist, every other byte pad and
// the genre byte genre; built by hand, so that tests judge what the program
// writes by the format, not by its own code.
inline std::string TitleArtistTag(const std::string& title, const std::string& artist,
                                  char pad = '\0', char genre = '\0') {
  std::string tag = "TAG" + title.substr(0, 30);
  tag.resize(33, pad);
  tag += artist.substr(0, 30);
  tag.resize(127, pad);
  return tag + genre;
}

}  // namespace tb::testing
