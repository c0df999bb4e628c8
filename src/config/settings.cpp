#include "config/settings.h"

#include <array>
#include <utility>

namespace tb {
namespace {

// In the order the run options are loaded.
const std::array<std::pair<const char*, bool RunOptions::*>, 20> kRunOptionFlags = {{
    {"spaceToUnderscore", &RunOptions::spaceToUnderscore},
    {"addspace", &RunOptions::addspace},
    {"moveThe", &RunOptions::moveThe},
    {"lowercaseUnimportantWords", &RunOptions::lowercaseUnimportantWords},
    {"uppercaseWords", &RunOptions::uppercaseWords},
    {"removeWords", &RunOptions::removeWords},
    {"changeWords", &RunOptions::changeWords},
    {"renameFromID3", &RunOptions::renameFromID3},
    {"renameFrom4DOS", &RunOptions::renameFrom4DOS},
    {"moveToArtistDir", &RunOptions::moveToArtistDir},
    {"BatchID3Tag", &RunOptions::BatchID3Tag},
    {"BatchID3Comment", &RunOptions::BatchID3Comment},
    {"lowercaseEverything", &RunOptions::lowercaseEverything},
    {"removeFirstBracket", &RunOptions::removeFirstBracket},
    {"UpAfterSeparator", &RunOptions::UpAfterSeparator},
    {"UppercaseArtist", &RunOptions::UppercaseArtist},
    {"recurseSub", &RunOptions::recurseSub},
    {"I_HATE_ID3", &RunOptions::I_HATE_ID3},
    {"lessThan128", &RunOptions::lessThan128},
    {"addBitrateInfo", &RunOptions::addBitrateInfo},
}};

const std::array<const char*, 10> kFirstRunFlags = {
    "addspace",        "moveThe",         "lowercaseUnimportantWords",
    "uppercaseWords",  "removeWords",     "changeWords",
    "renameFromID3",   "BatchID3Comment", "removeFirstBracket",
    "UpAfterSeparator"};

const std::array<std::pair<const char*, const char*>, 5> kFirstRunTexts = {{
    {"lowercaseWordlist", kFirstRunLowercaseWordlist},
    {"uppercaseWordlist", kFirstRunUppercaseWordlist},
    {"removeWordlist", kFirstRunRemoveWordlist},
    {"changeWordlist", kFirstRunChangeWordlist},
    {"ID3TagComment", kFirstRunID3TagComment},
}};

// The default value of a key, empty when the key or the value is missing.
std::string ReadDefaultValue(TRegistryEnhanced& registry, const std::string& key) {
  registry.SetKey(key);
  Variant value;
  registry.ReadValue("", value);
  return VariantToText(value);
}

}  // namespace

bool ReadSettingsFlag(TRegistryEnhanced& registry, const std::string& name) {
  registry.SetKey(kSettingsKey);
  Variant value;
  registry.ReadValue(name, value);
  return VariantToFlag(value);
}

std::string ReadSettingsText(TRegistryEnhanced& registry, const std::string& name) {
  registry.SetKey(kSettingsKey);
  Variant value;
  registry.ReadValue(name, value);
  // Moved, not copied: the word lists are read for every file renamed.
  if (value.Kind() == VariantKind::String) return std::move(value).Text();
  return VariantToText(value);
}

bool ReadRecurseSub(TRegistryEnhanced& registry) {
  return ReadSettingsFlag(registry, "recurseSub");
}

void LoadRunOptions(TRegistryEnhanced& registry, RunOptions& options) {
  for (const auto& [name, field] : kRunOptionFlags) {
    options.*field = ReadSettingsFlag(registry, name);
  }
  options.bitDisplay = ReadSettingsText(registry, "bitDisplay");
}

void OfferDefaults(TRegistryEnhanced& registry, UserDialogs& dialogs) {
  const std::string fileType = ReadDefaultValue(registry, "SOFTWARE\\Classes\\.mp3");
  const std::string command = ReadDefaultValue(
      registry, "SOFTWARE\\Classes\\" + fileType + "\\shell\\tB-rename\\command\\");
  if (!command.empty()) return;
  if (!dialogs.Confirm(kFirstRunQuestion)) return;

  registry.SetKey(kSettingsKey);
  bool stored = true;
  for (const char* name : kFirstRunFlags) {
    stored = registry.WriteValue(name, Variant::Boolean(true)) && stored;
  }
  for (const auto& [name, text] : kFirstRunTexts) {
    stored = registry.WriteValue(name, Variant::String(text)) && stored;
  }
  // Claiming success would leave the user wondering why every option is off.
  if (!stored) {
    dialogs.ShowMessage(kDefaultsNotStored + registry.Store().CreateFailure());
    return;
  }
  dialogs.ShowMessage(kDefaultsAdded);
}

}  // namespace tb
