#include "config/dialog_settings.h"

#include <variant>

#include "config/settings.h"
#include "core/windows1252.h"

namespace tb {
namespace {

using Field = std::variant<bool DialogSettings::*, std::string DialogSettings::*>;

// The settings table's order, in which OK writes them.
const std::array<std::pair<const char*, Field>, 29> kFields = {{
    {"spaceToUnderscore", &DialogSettings::spaceToUnderscore},
    {"addspace", &DialogSettings::addspace},
    {"moveThe", &DialogSettings::moveThe},
    {"lowercaseUnimportantWords", &DialogSettings::lowercaseUnimportantWords},
    {"lowercaseWordlist", &DialogSettings::lowercaseWordlist},
    {"uppercaseWords", &DialogSettings::uppercaseWords},
    {"uppercaseWordlist", &DialogSettings::uppercaseWordlist},
    {"removeWords", &DialogSettings::removeWords},
    {"removeWordlist", &DialogSettings::removeWordlist},
    {"changeWords", &DialogSettings::changeWords},
    {"changeWordlist", &DialogSettings::changeWordlist},
    {"BitDisplay", &DialogSettings::BitDisplay},
    {"renameFromID3", &DialogSettings::renameFromID3},
    {"renameFrom4DOS", &DialogSettings::renameFrom4DOS},
    {"moveToArtistDir", &DialogSettings::moveToArtistDir},
    {"BatchID3Tag", &DialogSettings::BatchID3Tag},
    {"BatchID3Comment", &DialogSettings::BatchID3Comment},
    {"BatchID3Genre", &DialogSettings::BatchID3Genre},
    {"BatchID3ADDDefaultGenre", &DialogSettings::BatchID3ADDDefaultGenre},
    {"BatchID3DefaultGenre", &DialogSettings::BatchID3DefaultGenre},
    {"ID3TagComment", &DialogSettings::ID3TagComment},
    {"lowercaseEverything", &DialogSettings::lowercaseEverything},
    {"removeFirstBracket", &DialogSettings::removeFirstBracket},
    {"UpAfterSeparator", &DialogSettings::UpAfterSeparator},
    {"UppercaseArtist", &DialogSettings::UppercaseArtist},
    {"recurseSub", &DialogSettings::recurseSub},
    {"I_HATE_ID3", &DialogSettings::I_HATE_ID3},
    {"lessThan128", &DialogSettings::lessThan128},
    {"addBitrateInfo", &DialogSettings::addBitrateInfo},
}};

}  // namespace

DialogSettings ReadDialogSettings(TRegistryEnhanced& registry) {
  DialogSettings settings;
  for (const auto& [name, field] : kFields) {
    if (const auto* flag = std::get_if<bool DialogSettings::*>(&field)) {
      settings.** flag = ReadSettingsFlag(registry, name);
    } else {
      settings.*std::get<std::string DialogSettings::*>(field) = ReadSettingsText(registry, name);
    }
  }
  return settings;
}

void WriteDialogSettings(TRegistryEnhanced& registry, const DialogSettings& settings) {
  DialogSettings stored = settings;
  stored.lowercaseWordlist = LowerCase(stored.lowercaseWordlist);
  stored.uppercaseWordlist = UpperCase(stored.uppercaseWordlist);
  registry.SetKey(kSettingsKey);
  for (const auto& [name, field] : kFields) {
    if (const auto* flag = std::get_if<bool DialogSettings::*>(&field)) {
      registry.WriteValue(name, Variant::Boolean(stored.**flag));
    } else {
      registry.WriteValue(name,
                          Variant::String(stored.*std::get<std::string DialogSettings::*>(field)));
    }
  }
}

}  // namespace tb
