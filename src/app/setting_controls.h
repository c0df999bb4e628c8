#pragma once

#include <array>
#include <string_view>

#include "config/settings_table.h"

// Which control of the settings dialog shows each value of the settings
// key: a check box a flag, an edit or combo box a text.
namespace tb {

struct SettingControl {
  std::string_view setting;
  std::string_view control;
};

inline constexpr std::array kSettingControls = std::to_array<SettingControl>({
    {"spaceToUnderscore", "CheckBox1"},
    {"addspace", "CheckBox2"},
    {"moveThe", "CheckBox11"},
    {"lowercaseUnimportantWords", "CheckBox7"},
    {"lowercaseWordlist", "Edit1"},
    {"uppercaseWords", "CheckBox4"},
    {"uppercaseWordlist", "Edit2"},
    {"removeWords", "CheckBox6"},
    {"removeWordlist", "Edit3"},
    {"changeWords", "CheckBox9"},
    {"changeWordlist", "Edit4"},
    {"BitDisplay", "ComboBox2"},
    {"renameFromID3", "CheckBox8"},
    {"renameFrom4DOS", "CheckBox3"},
    {"moveToArtistDir", "CheckBox12"},
    {"BatchID3Tag", "CheckBox10"},
    {"BatchID3Comment", "CheckBox13"},
    {"BatchID3Genre", "CheckBox20"},
    {"BatchID3ADDDefaultGenre", "CheckBox5"},
    {"BatchID3DefaultGenre", "ComboBox1"},
    {"ID3TagComment", "Edit5"},
    {"lowercaseEverything", "CheckBox14"},
    {"removeFirstBracket", "CheckBox15"},
    {"UpAfterSeparator", "CheckBox16"},
    {"UppercaseArtist", "CheckBox17"},
    {"recurseSub", "CheckBox18"},
    {"I_HATE_ID3", "CheckBox19"},
    {"lessThan128", "CheckBox21"},
    {"addBitrateInfo", "CheckBox22"},
    {"renameFromID3v2", "CheckBox23"},
    {kUndoJournalValue, "CheckBox24"},
});

// The control that shows the named setting; empty for none.
constexpr std::string_view ControlOf(std::string_view setting) {
  for (const SettingControl& binding : kSettingControls) {
    if (binding.setting == setting) return binding.control;
  }
  return {};
}

// The dialog shows and stores every value of the settings key, and nothing
// else.
constexpr bool EverySettingHasItsControl() {
  for (const Setting& setting : kSettings) {
    if (ControlOf(setting.name).empty()) return false;
  }
  return kSettingControls.size() == kSettings.size();
}
static_assert(EverySettingHasItsControl());

}  // namespace tb
