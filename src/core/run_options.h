#pragma once

#include <string>

namespace tb {

// The options of one run, each named after the settings value it is loaded
// from, in load order. All false and empty until loaded.
struct RunOptions {
  bool spaceToUnderscore = false;
  bool addspace = false;
  bool moveThe = false;
  bool lowercaseUnimportantWords = false;
  bool uppercaseWords = false;
  bool removeWords = false;
  bool changeWords = false;
  bool renameFromID3 = false;
  bool renameFrom4DOS = false;
  bool moveToArtistDir = false;
  bool BatchID3Tag = false;
  bool BatchID3Comment = false;
  bool lowercaseEverything = false;
  bool removeFirstBracket = false;
  bool UpAfterSeparator = false;
  bool UppercaseArtist = false;
  bool recurseSub = false;
  bool I_HATE_ID3 = false;
  bool lessThan128 = false;
  bool addBitrateInfo = false;
  std::string bitDisplay;
  // Beyond the twenty: with renameFromID3, names from an ID3v2 tag first.
  bool renameFromID3v2 = false;
};

}  // namespace tb
