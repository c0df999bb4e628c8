#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/file_system.h"

namespace tb {

enum class Command {
  Batch,        // a run on a path, or the settings mode without one
  Preview,      // "--preview ..." (app/preview_command.h)
  Undo,         // "--undo" or "--undo-journal ..." (app/undo_command.h)
  Register,     // "--register" (app/registration_command.h)
  Unregister,   // "--unregister" (app/registration_command.h)
  Help,         // "--help" or "-h"
  Version,      // "--version"
  WrongOption,  // "--" and a word the program does not know
};

struct CommandLine {
  Command command = Command::Batch;
  // The arguments the command gets: for a batch, those after a leading "--".
  std::vector<std::string> arguments;
};

// What a command line asks for; only its first argument decides. A leading
// "--" ends the options, so a file really named "--help" can be passed after
// it. Any other first argument beginning with "--" that names nothing on
// disk is a wrong option; one that names an existing file or folder is a
// batch's path, as it always was.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments, FileSystem& files);

// The usage text that --help prints (resources/usage.txt), which the manual
// page is made from too.
std::string UsageText();

// Answers help, version and a wrong option, touching no file: help and
// version go to out with exit code 0, a wrong option is named on errors with
// the usage line, exit code 2. Nothing for any other command.
std::optional<int> AnswerAtOnce(const CommandLine& commandLine, std::ostream& out,
                                std::ostream& errors);

}  // namespace tb
