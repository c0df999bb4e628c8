#pragma once

#include <string>

#include "tag_bytes.h"

// A folder of awkward download names and what the first-run settings make
// of each, for the end-to-end runs of both builds. Names are UTF-8.
namespace tb::testing {

struct AwkwardName {
  const char* original;
  const char* renamed;
  // An ID3v1 tag to append, when the name comes from the tag.
  const char* tagArtist = nullptr;
  const char* tagTitle = nullptr;
};

inline constexpr AwkwardName kAwkwardNames[] = {
    {"the_cure-a_forest.MP3", "Cure, the - A Forest.mp3"},
    {"(the cure) a forest (live).mp3", "Cure, the - A Forest (Live).mp3"},
    {"theatre of tragedy - venus.mp3", "Theatre of Tragedy - Venus.mp3"},
    {"Dj Set - x.mp3", "DJ Set - X.mp3"},
    {"Django - x.mp3", "Django - X.mp3"},
    {"rock%27n%27roll - live%20at%20the club.mp3", "Rock 'n 'roll - Live At the Club.mp3"},
    {"x - the best of the rest.mp2", "X - The Best of the Rest.mp2"},
    {"club!!s - mix.mp3", "Club - Mix.mp3"},
    // No tag: the name stays the file's own.
    {"01.mp3", "01.mp3"},
    // Both want "The End.mp3", which the file of that name keeps.
    {"the_end.mp3", "the_end.mp3"},
    {"The End.mp3", "The End.mp3"},
    {"notes.txt", "notes.txt"},
    {"\xC3\xA5ke - \xC3\xB6l.mp3", "\xC3\x85ke - \xC3\x96l.mp3"},
    // No Windows-1252 form: never touched.
    {"\xE6\x97\xA5\xE6\x9C\xAC.mp3", "\xE6\x97\xA5\xE6\x9C\xAC.mp3"},
    {"track02.mp3", "Acdc - What Live.mp3", "AC/DC", "what? <live>"},
};

// The file's content: its original name on the first line (so a lost or
// swapped file shows), then enough audio for the tag test, then the tag.
inline std::string AwkwardNameContent(const AwkwardName& name) {
  std::string content = std::string(name.original) + "\n" + std::string(200, '\xFF');
  if (name.tagArtist != nullptr) {
    content += Id3v1Tag({.title = name.tagTitle, .artist = name.tagArtist, .pad = ' '});
  }
  return content;
}

}  // namespace tb::testing
