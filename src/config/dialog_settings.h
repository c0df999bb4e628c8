#pragma once

#include <array>
#include <string>

#include "components/registry_enhanced.h"

// The 29 settings as the configuration dialog shows and stores them.
namespace tb {

inline constexpr char kSettingsSaved[] =
    "You can now rename files by clicking with your rightmousebutton on a mp3-file";
// What checking the comment box puts into the comment.
inline constexpr char kDefaultComment[] = "[renamed with tB-rename]";

// The texts of the word lists' Default buttons; the uppercase list has one
// entry more than the first-run value.
inline constexpr char kDefaultLowercaseWordlist[] = "the,a,an,and,of,with,or,for,on,is";
inline constexpr char kDefaultUppercaseWordlist[] = "M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M,DNA";
inline constexpr char kDefaultRemoveWordlist[] = "!!S,!S";
inline constexpr char kDefaultChangeWordlist[] =
    "[=(,]=),.= ,&=AND,%20= ,%21=!,%27=+',%28=(,%29=),%E5=\xC5,%E4=\xC4,%F6=\xD6,+= ,%2D=-";

inline constexpr std::array<const char*, 3> kBitDisplayForms = {
    "[bitrate,stereo]", "(bitrate,stereo)", "@bitrate,stereo"};
// Shown for a bit display that was never stored.
inline constexpr char kDefaultBitDisplay[] = "(bitrate,stereo)";

// Each field is named after its settings value; a missing value is false
// or empty.
struct DialogSettings {
  bool spaceToUnderscore = false;
  bool addspace = false;
  bool moveThe = false;
  bool lowercaseUnimportantWords = false;
  std::string lowercaseWordlist;
  bool uppercaseWords = false;
  std::string uppercaseWordlist;
  bool removeWords = false;
  std::string removeWordlist;
  bool changeWords = false;
  std::string changeWordlist;
  std::string BitDisplay;
  bool renameFromID3 = false;
  bool renameFrom4DOS = false;
  bool moveToArtistDir = false;
  bool BatchID3Tag = false;
  bool BatchID3Comment = false;
  bool BatchID3Genre = false;
  bool BatchID3ADDDefaultGenre = false;
  std::string BatchID3DefaultGenre;
  std::string ID3TagComment;
  bool lowercaseEverything = false;
  bool removeFirstBracket = false;
  bool UpAfterSeparator = false;
  bool UppercaseArtist = false;
  bool recurseSub = false;
  bool I_HATE_ID3 = false;
  bool lessThan128 = false;
  bool addBitrateInfo = false;

  bool operator==(const DialogSettings&) const = default;
};

DialogSettings ReadDialogSettings(TRegistryEnhanced& registry);

// Writes the 29 values in the settings table's order, the lowercase list in
// lower and the uppercase list in upper case. A write the registry refuses
// passes out and leaves the later values unwritten.
void WriteDialogSettings(TRegistryEnhanced& registry, const DialogSettings& settings);

}  // namespace tb
