#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "config/dialog_settings.h"
#include "config/settings.h"
#include "core/run_options.h"
#include "core/windows1252.h"

// Every value of the settings key, once: its name and kind, the RunOptions
// field it is loaded into, and what the first-run offer stores. The loaders, the dialog's read and
// write and the first-run offer all walk this table, so a new setting is a new row.
namespace tb {

enum class SettingKind { Flag, Text };

// The RunOptions field a setting is loaded into; none for a value that a
// run reads where it needs it, or never.
using RunOptionField = std::variant<std::monostate, bool RunOptions::*, std::string RunOptions::*>;

// What the first-run offer stores: nothing, true for a flag, or a text.
struct FirstRunValue {
  bool offered = false;
  std::string_view text;
};
inline constexpr FirstRunValue kNotOffered{};
inline constexpr FirstRunValue kOfferedOn{true, {}};
constexpr FirstRunValue Offered(std::string_view text) {
  return {true, text};
}

// Turns a text between its stored and its shown form.
using TextForm = std::string (*)(std::string);

struct Setting {
  std::string_view name;
  SettingKind kind;
  RunOptionField runOption;
  FirstRunValue firstRun;
  // How the dialog's text is stored, and how a stored text is shown; null
  // for as is.
  TextForm stored = nullptr;
  TextForm shown = nullptr;
  // What a flag reads as while it was never stored.
  bool missingReadsOn = false;
};

// In the order the dialog's OK writes them and its opening fills them.
inline constexpr std::array kSettings = [] {
  using enum SettingKind;
  return std::to_array<Setting>({
      {"spaceToUnderscore", Flag, &RunOptions::spaceToUnderscore, kNotOffered},
      {"addspace", Flag, &RunOptions::addspace, kOfferedOn},
      {"moveThe", Flag, &RunOptions::moveThe, kOfferedOn},
      {"lowercaseUnimportantWords", Flag, &RunOptions::lowercaseUnimportantWords, kOfferedOn},
      {"lowercaseWordlist", Text, {}, Offered(kFirstRunLowercaseWordlist), LowerCase},
      {"uppercaseWords", Flag, &RunOptions::uppercaseWords, kOfferedOn},
      {"uppercaseWordlist", Text, {}, Offered(kFirstRunUppercaseWordlist), UpperCase},
      {"removeWords", Flag, &RunOptions::removeWords, kOfferedOn},
      {"removeWordlist", Text, {}, Offered(kFirstRunRemoveWordlist)},
      {"changeWords", Flag, &RunOptions::changeWords, kOfferedOn},
      {"changeWordlist", Text, {}, Offered(kFirstRunChangeWordlist)},
      {"BitDisplay", Text, &RunOptions::bitDisplay, kNotOffered, nullptr, ShownBitDisplay},
      {"renameFromID3", Flag, &RunOptions::renameFromID3, kOfferedOn},
      {"renameFrom4DOS", Flag, &RunOptions::renameFrom4DOS, kNotOffered},
      {"moveToArtistDir", Flag, &RunOptions::moveToArtistDir, kNotOffered},
      {"BatchID3Tag", Flag, &RunOptions::BatchID3Tag, kNotOffered},
      {"BatchID3Comment", Flag, &RunOptions::BatchID3Comment, kOfferedOn},
      {"BatchID3Genre", Flag, {}, kNotOffered},
      {"BatchID3ADDDefaultGenre", Flag, {}, kNotOffered},
      {"BatchID3DefaultGenre", Text, {}, kNotOffered, nullptr, ShownGenre},
      {"ID3TagComment", Text, {}, Offered(kFirstRunID3TagComment)},
      {"lowercaseEverything", Flag, &RunOptions::lowercaseEverything, kNotOffered},
      {"removeFirstBracket", Flag, &RunOptions::removeFirstBracket, kOfferedOn},
      {"UpAfterSeparator", Flag, &RunOptions::UpAfterSeparator, kOfferedOn},
      {"UppercaseArtist", Flag, &RunOptions::UppercaseArtist, kNotOffered},
      {"recurseSub", Flag, &RunOptions::recurseSub, kNotOffered},
      {"I_HATE_ID3", Flag, &RunOptions::I_HATE_ID3, kNotOffered},
      {"lessThan128", Flag, &RunOptions::lessThan128, kNotOffered},
      {"addBitrateInfo", Flag, &RunOptions::addBitrateInfo, kNotOffered},
      {"renameFromID3v2", Flag, &RunOptions::renameFromID3v2, kNotOffered},
      // On unless the user turned it off: a batch can then always be taken back.
      {kUndoJournalValue, Flag, {}, kNotOffered, nullptr, nullptr, true},
  });
}();

// What the flag name reads as while it is missing from the settings key.
constexpr bool MissingFlagReadsOn(std::string_view name) {
  for (const Setting& setting : kSettings) {
    if (setting.name == name) return setting.missingReadsOn;
  }
  return false;
}

// A flag loads into a flag field, a text into a text field.
constexpr bool KindsMatchRunOptionFields() {
  for (const Setting& setting : kSettings) {
    const bool flagField = std::holds_alternative<bool RunOptions::*>(setting.runOption);
    const bool textField = std::holds_alternative<std::string RunOptions::*>(setting.runOption);
    if ((flagField && setting.kind != SettingKind::Flag) ||
        (textField && setting.kind != SettingKind::Text))
      return false;
  }
  return true;
}
static_assert(KindsMatchRunOptionFields());

}  // namespace tb
