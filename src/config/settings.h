#pragma once

#include <string>

#include "components/registry_enhanced.h"
#include "core/run_options.h"
#include "core/settings_key.h"
#include "core/shell_integration.h"
#include "core/user_dialogs.h"

// The settings key and the reads and writes of the start-up sequence. Every
// access goes through the main window's registry component, whose RootKey
// is hkLocalMachine; each routine sets its Key first.
namespace tb {

// A flag beside the dialog's values, which the dialog never writes: whether
// batches are journaled for undo.
inline constexpr char kUndoJournalValue[] = "UndoJournal";

inline constexpr char kFirstRunQuestion[] =
    "This is the first time you run this application,\r\ndo you wish to add default values?";
inline constexpr char kDefaultsAdded[] = "Default Values has been added.";
inline constexpr char kDefaultsNotStored[] = "The default values could not be stored: ";

inline constexpr char kFirstRunLowercaseWordlist[] = "the,a,an,and,of,with,or,for,on,is";
inline constexpr char kFirstRunUppercaseWordlist[] = "M.R,S.P.O.C.K,BBE,BT,DJ,TRN,P.M";
inline constexpr char kFirstRunRemoveWordlist[] = "!!S,!S";
inline constexpr char kFirstRunChangeWordlist[] =
    "[=(,]=),.= ,&=AND,%20= ,%21=!,%27=+',%28=(,%29=),%E5=\xC5,%E4=\xC4,%F6=\xD6,+= ,%2D=-";
inline constexpr char kFirstRunID3TagComment[] = "[renamed with tb-rename]";

// A settings value as a flag (see VariantToFlag) or a text; missing reads
// as empty, or as the flag's missingReadsOn in the settings table (false
// but for "UndoJournal").
bool ReadSettingsFlag(TRegistryEnhanced& registry, const std::string& name);
std::string ReadSettingsText(TRegistryEnhanced& registry, const std::string& name);

// "recurseSub", read at start-up for the file search.
bool ReadRecurseSub(TRegistryEnhanced& registry);

// Fills each RunOptions field of the settings table from the settings key.
void LoadRunOptions(TRegistryEnhanced& registry, RunOptions& options);

// Writes the first-run values the settings key lacks: the flags on, the word
// lists and the tag comment; a value already there, the user's, stays. False when the key could not
// be created (CreateFailure tells why); a write the registry refuses passes out and skips the rest.
bool StoreFirstRunValues(TRegistryEnhanced& registry);

// The first-run question as it is asked: kFirstRunQuestion, then one line on
// what Yes switches on that reaches into the files themselves (the tag with
// its comment) and that undo is on.
std::string FirstRunOffer();

// Unless the context-menu verb is registered (ShellVerbRegistered,
// config/shell_verb.h), asks FirstRunOffer, whether to store the first-run
// values, and on Yes stores them. A write the registry refuses passes out and skips the
// rest; a settings key that cannot be created is reported instead of the
// success message.
void OfferDefaults(TRegistryEnhanced& registry, ShellIntegration& shell, UserDialogs& dialogs);

}  // namespace tb
