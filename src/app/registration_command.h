#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/journal_store.h"
#include "core/registry_store.h"
#include "core/shell_integration.h"

// The desktop registration without a window, for an installer: the same
// code as a start without a file and the settings dialog's Uninstall.
namespace tb {

inline constexpr char kRegisterOption[] = "--register";
inline constexpr char kUnregisterOption[] = "--unregister";

struct RegistrationServices {
  RegistryStore& registry;
  ShellIntegration& shell;
  JournalStore& journal;
};

// "--register": registers the context-menu verb as a start without a file
// does (RegisterShellVerb) and prints its log. Where no settings exist yet
// it stores the first-run values, since the first start will not ask once
// the verb is there. Returns 0, 1 when the registry refused, 2 for a
// wrong command line.
int RunRegisterCommand(const std::vector<std::string>& arguments,
                       const RegistrationServices& services, std::ostream& out,
                       std::ostream& errors);

// "--unregister": deletes what Uninstall deletes (DeleteRegistration),
// without asking, and names on errors what stayed. Returns 0, 1 when
// something stayed, 2 for a wrong command line.
int RunUnregisterCommand(const std::vector<std::string>& arguments,
                         const RegistrationServices& services, std::ostream& out,
                         std::ostream& errors);

}  // namespace tb
