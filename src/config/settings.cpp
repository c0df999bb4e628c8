#include "config/settings.h"

#include <utility>

#include "config/settings_table.h"
#include "config/shell_verb.h"

namespace tb {

bool ReadSettingsFlag(TRegistryEnhanced& registry, const std::string& name) {
  registry.SetKey(kSettingsKey);
  Variant value;
  registry.ReadValue(name, value);
  if (value.IsUnassigned()) return MissingFlagReadsOn(name);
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
  for (const Setting& setting : kSettings) {
    const std::string name(setting.name);
    if (const auto* flag = std::get_if<bool RunOptions::*>(&setting.runOption)) {
      options.** flag = ReadSettingsFlag(registry, name);
    } else if (const auto* text = std::get_if<std::string RunOptions::*>(&setting.runOption)) {
      options.** text = ReadSettingsText(registry, name);
    }
  }
}

// Whether the settings key holds the value, readable or not: a value the
// user made is never overwritten by a default.
bool SettingStored(TRegistryEnhanced& registry, const std::string& name) {
  try {
    const auto value = registry.Store().ReadValue(RootHive::LocalMachine, kSettingsKey, name);
    return value && value->type;
  } catch (const ERegistryException&) {
    return true;
  }
}

bool StoreFirstRunValues(TRegistryEnhanced& registry) {
  registry.SetKey(kSettingsKey);
  bool stored = true;
  // The flags first, then the texts, each in table order.
  for (const SettingKind kind : {SettingKind::Flag, SettingKind::Text}) {
    for (const Setting& setting : kSettings) {
      if (setting.kind != kind || !setting.firstRun.offered) continue;
      if (SettingStored(registry, std::string(setting.name))) continue;
      const Variant value = kind == SettingKind::Flag
                                ? Variant::Boolean(true)
                                : Variant::String(std::string(setting.firstRun.text));
      stored = registry.WriteValue(std::string(setting.name), value) && stored;
    }
  }
  return stored;
}

std::string FirstRunOffer() {
  return std::string(kFirstRunQuestion) + "\r\nYes also writes an ID3v1 tag with the comment \"" +
         kFirstRunID3TagComment +
         "\" into every file a batch finds; undo is on, so a batch can be taken back.";
}

void OfferDefaults(TRegistryEnhanced& registry, ShellIntegration& shell, UserDialogs& dialogs) {
  if (ShellVerbRegistered(registry, shell)) return;
  if (!dialogs.Confirm(FirstRunOffer())) return;

  // Claiming success would leave the user wondering why every option is off.
  if (!StoreFirstRunValues(registry)) {
    dialogs.ShowMessage(kDefaultsNotStored + registry.Store().CreateFailure());
    return;
  }
  dialogs.ShowMessage(kDefaultsAdded);
}

}  // namespace tb
