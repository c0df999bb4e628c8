#pragma once

#include <array>
#include <string>
#include <string_view>

#include "components/registry_enhanced.h"

// The settings as the configuration dialog shows and stores them, one
// control for each value of the settings table.
namespace tb {

inline constexpr char kSettingsSaved[] =
    "You can now rename files by clicking with your rightmousebutton on a mp3-file";
// What checking the comment box puts into the comment.
inline constexpr char kDefaultComment[] = "[renamed with tB-rename]";

// The word lists' Default buttons offer the first-run lists, but for the
// uppercase list, which has one entry more.
inline constexpr char kDefaultUppercaseWordlist[] = "M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M,DNA";

inline constexpr std::array<const char*, 3> kBitDisplayForms = {
    "[bitrate,stereo]", "(bitrate,stereo)", "@bitrate,stereo"};
// Shown for a bit display that was never stored.
inline constexpr char kDefaultBitDisplay[] = "(bitrate,stereo)";

// How a stored text is shown: an empty bit display as the default form, a
// genre that is missing or not in the list as the list's first.
std::string ShownBitDisplay(std::string stored);
std::string ShownGenre(std::string stored);

// The dialog's controls by the setting each shows: a check box holds a flag;
// an edit box its text, a combo box the text of its selected entry (none
// selected: empty).
class SettingControls {
 public:
  virtual ~SettingControls() = default;
  virtual bool Checked(std::string_view setting) const = 0;
  virtual void SetChecked(std::string_view setting, bool checked) = 0;
  virtual std::string Text(std::string_view setting) const = 0;
  // A combo box selects the entry equal to the text, or none.
  virtual void SetText(std::string_view setting, const std::string& text) = 0;
};

// Fills every control from its value in table order; a missing value is
// unchecked or empty, before it is shown.
void FillDialog(TRegistryEnhanced& registry, SettingControls& controls);

// Writes every control's value in table order, each text in its stored form.
// A write the registry refuses passes out and leaves the later values
// unwritten.
void StoreDialog(TRegistryEnhanced& registry, const SettingControls& controls);

}  // namespace tb
