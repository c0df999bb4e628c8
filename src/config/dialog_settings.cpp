/*
 * Moves settings between the registry and the dialog's controls in settings-table order, passing
 * texts through each setting's shown or stored function when it has one.
 */
#include "config/dialog_settings.h"

#include "config/settings_table.h"
#include "mp3/genres.h"

namespace tb {

std::string ShownBitDisplay(std::string stored) {
  return stored.empty() ? kDefaultBitDisplay : stored;
}

std::string ShownGenre(std::string stored) {
  // The name shown is the one GenreNames holds at GenreNumber's index for the stored text, not the
  // stored text itself.
  return std::string(GenreNames[GenreNumber(stored)]);
}

void FillDialog(TRegistryEnhanced& registry, SettingControls& controls) {
  for (const Setting& setting : kSettings) {
    const std::string name(setting.name);
    if (setting.kind == SettingKind::Flag) {
      controls.SetChecked(setting.name, ReadSettingsFlag(registry, name));
    } else {
      std::string text = ReadSettingsText(registry, name);
      if (setting.shown != nullptr) text = setting.shown(std::move(text));
      controls.SetText(setting.name, text);
    }
  }
}

void StoreDialog(TRegistryEnhanced& registry, const SettingControls& controls) {
  // The key is set once here; FillDialog needs no call because each read helper sets the key
  // itself.
  registry.SetKey(kSettingsKey);
  for (const Setting& setting : kSettings) {
    const std::string name(setting.name);
    if (setting.kind == SettingKind::Flag) {
      registry.WriteValue(name, Variant::Boolean(controls.Checked(setting.name)));
    } else {
      std::string text = controls.Text(setting.name);
      if (setting.stored != nullptr) text = setting.stored(std::move(text));
      registry.WriteValue(name, Variant::String(std::move(text)));
    }
  }
}

}  // namespace tb
