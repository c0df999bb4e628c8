#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/registry_store.h"
#include "scratch_folder.h"
#include "tag_bytes.h"

// One folder that gives every rule and pass work, and the settings to run
// it with: what the preview and undo tests check a whole batch against.
namespace tb::testing {

struct NameRules {
  const char* label;
  std::vector<const char*> flags;
};

// Options that pick and shape the names, each set to be crossed with the
// file passes.
inline const NameRules kMixedNameRules[] = {
    {"bare rules", {}},
    {"artist rules", {"addspace", "moveThe", "UppercaseArtist", "UpAfterSeparator", "recurseSub"}},
    {"tag source", {"renameFromID3", "lowercaseEverything", "spaceToUnderscore"}},
    {"ID3v2 tag source", {"renameFromID3", "renameFromID3v2", "addspace"}},
    {"description source and word lists",
     {"renameFrom4DOS", "removeWords", "changeWords", "lowercaseUnimportantWords", "uppercaseWords",
      "removeFirstBracket", "recurseSub"}},
};

// Names that collide once normalized, a change of case only, tags to name
// from (ID3v1 and ID3v2) and to cut, low-bitrate frames, a description file and a sub-folder.
inline void WriteMixedFolder(ScratchFolder& folder) {
  const std::string low = "\xFF\xF3\x80";
  folder.Write("the_cure-a_forest.mp3", low + "one" + std::string(300, 'a'));
  folder.Write("The Cure-A Forest.MP3", "ID3\x03two" + std::string(300, 'b'));
  folder.Write("SONG.MP3",
               low + "three" + std::string(200, 'c') +
                   Id3v1Tag({.title = "Old", .artist = "Someone", .genre = '\xFF', .pad = ' '}));
  folder.Write(
      "song~remix_v2.mp3",
      "ID3\x03"
      "four" +
          std::string(200, 'd') +
          Id3v1Tag({.title = "the title", .artist = "an artist", .genre = '\xFF', .pad = ' '}));
  folder.Write("track01.mp3", low + "five" + std::string(300, 'e'));
  folder.Write("track02.mp3",
               Id3v2Tag({.artist = "Sigur Ros", .title = "Hoppipolla, longer than thirty"}) + low +
                   "seven" + std::string(200, 'g') +
                   Id3v1Tag({.title = "Hoppipolla", .artist = "Sigur Ros", .pad = ' '}));
  folder.Write("descript.ion", "track01.mp3 [live] the beatles - let it be\r\n");
  folder.Write("sub/deep_file-part.mp3", low + "six" + std::string(300, 'f'));
}

// The flags on, and the texts every rule and pass reads.
inline void StoreMixedSettings(RegistryStore& registry, const std::vector<const char*>& flags) {
  const auto key = registry.OpenKey(RootHive::LocalMachine, kSettingsKey, true);
  for (const char* flag : flags) key->WriteDword(flag, 1);
  key->WriteString("bitDisplay", "[bitrate,stereo]");
  key->WriteString("ID3TagComment", kFirstRunID3TagComment);
  key->WriteString("removeWordlist", "[live]");
  key->WriteString("changeWordlist", kFirstRunChangeWordlist);
  key->WriteString("lowercaseWordlist", kFirstRunLowercaseWordlist);
  key->WriteString("uppercaseWordlist", kFirstRunUppercaseWordlist);
}

}  // namespace tb::testing
