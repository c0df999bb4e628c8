/*
 * Runs the registration commands for an installer, without a window. Each command first checks
 * that nothing follows its option, then works on the local-machine hive through a
 * TRegistryEnhanced over the shared registry store. Register stores first-run values only where
 * the settings key does not open yet, then registers the shell verb and prints its log on out.
 * Unregister deletes the registration and lists on errors each key and file that stayed.
 */
#include "app/registration_command.h"

#include "app/command_line.h"
#include "components/registry_enhanced.h"
#include "config/settings.h"
#include "config/shell_verb.h"
#include "core/path_escape.h"

namespace tb {
namespace {

constexpr char kRegistrationUsage[] = "usage: tb-rename --register | --unregister\n";

bool TakesNoArgument(const std::vector<std::string>& arguments, std::ostream& errors) {
  if (arguments.size() == 1) return true;
  WriteWrongArguments(errors, arguments, kRegistrationUsage);
  return false;
}

}  // namespace

int RunRegisterCommand(const std::vector<std::string>& arguments,
                       const RegistrationServices& services, std::ostream& out,
                       std::ostream& errors) {
  // The option itself is the first argument, so a size of 1 means nothing follows; anything more
  // prints the usage and gives exit code 2.
  if (!TakesNoArgument(arguments, errors)) return 2;
  TRegistryEnhanced registry(services.registry);
  registry.SetRootKey(TRootKey::hkLocalMachine);
  try {
    // A problem the store already reports stops the command with exit code 1, before the key is
    // opened or anything is stored.
    if (const auto problem = services.registry.Problem()) {
      errors << "tb-rename: " << Utf8OfCoreText(problem->message) << "\n";
      return 1;
    }
    // First-run values are stored only where the settings key cannot be opened; a failed store is
    // reported with the store's create failure, and the verb is then not registered.
    if (!services.registry.OpenKey(RootHive::LocalMachine, kSettingsKey, false) &&
        !StoreFirstRunValues(registry)) {
      errors << "tb-rename: " << Utf8OfCoreText(kDefaultsNotStored)
             << Utf8OfCoreText(services.registry.CreateFailure()) << "\n";
      return 1;
    }
    // Each log line reaches out as the registration makes it.
    RegisterShellVerb(registry, services.shell,
                      [&out](const std::string& line) { out << Utf8OfCoreText(line) << "\n"; });
  } catch (const ERegistryException& error) {
    errors << "tb-rename: " << Utf8OfCoreText(error.what()) << "\n";
    return 1;
  }
  return 0;
}

int RunUnregisterCommand(const std::vector<std::string>& arguments,
                         const RegistrationServices& services, std::ostream& out,
                         std::ostream& errors) {
  if (!TakesNoArgument(arguments, errors)) return 2;
  TRegistryEnhanced registry(services.registry);
  registry.SetRootKey(TRootKey::hkLocalMachine);
  RegistrationLeftovers left;
  try {
    // A registry error thrown while deleting ends the command with exit code 1, and no list of
    // what stayed is printed.
    left = DeleteRegistration(registry, services.shell, &services.journal);
  } catch (const ERegistryException& error) {
    errors << "tb-rename: " << Utf8OfCoreText(error.what()) << "\n";
    return 1;
  }
  // Prints the heading and then each failure indented; an empty list prints nothing, not even the
  // heading.
  const auto name = [&errors](const char* heading, const std::vector<std::string>& failures) {
    if (failures.empty()) return;
    errors << Utf8OfCoreText(heading) << "\n";
    for (const std::string& failure : failures) errors << "  " << Utf8OfCoreText(failure) << "\n";
  };
  name(kRegistryEntriesKept, left.keys);
  name(kFilesKept, left.files);
  // Any key or file left behind gives exit code 1, and the removal message is not printed.
  if (!left.keys.empty() || !left.files.empty()) return 1;
  out << Utf8OfCoreText(kRegistryEntriesRemoved) << "\n";
  return 0;
}

}  // namespace tb
