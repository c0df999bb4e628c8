#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"

namespace tb {

enum class Command {
  Batch,          // a run on one path, or the settings mode without one
  Preview,        // "--preview ..." (app/preview_command.h)
  Undo,           // "--undo" or "--undo-journal ..." (app/undo_command.h)
  Register,       // "--register" (app/registration_command.h)
  Unregister,     // "--unregister" (app/registration_command.h)
  Help,           // "--help" or "-h"
  Version,        // "--version"
  UnknownOption,  // a word beginning with "-" that the program does not know
  SecondPath,     // a run given more than one path
  NoSuchPath,     // a run on a path that names neither a file nor a folder
};

struct CommandLine {
  Command command = Command::Batch;
  // What the command gets: for a batch its path, if any, without the "--"
  // before it; for a wrong command line the word at fault; otherwise the
  // whole command line.
  std::vector<std::string> arguments;
};

// A command line's words after its command word, split into options and
// paths: before a "--" every word beginning with "-" is an option, after it
// every word is a path.
struct Operands {
  std::vector<std::string> options;
  std::vector<std::string> paths;
  // The first option that is not among those the command knows, if any.
  std::optional<std::string> unknownOption;
};

// Splits arguments from index first on; knownOptions are the options the
// command takes, each without a value.
Operands ReadOperands(const std::vector<std::string>& arguments, std::size_t first,
                      const std::vector<std::string_view>& knownOptions);

// What a command line asks for. Its first word decides the command; a run
// takes at most one path, which must name an existing file or folder, and
// no option: a leading "--" ends the options, so a file really named
// "--help" or "-v" is passed after it.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments, FileSystem& files);

// The usage text that --help prints (resources/usage.txt).
std::string UsageText();

// The wrong-command-line answers every command shares, on errors: the word
// at fault and the usage line given (ending in a line end); or the path that
// names nothing. Each stands for exit code 2.
void WriteUnknownOption(std::ostream& errors, const std::string& option,
                        std::string_view usageLine);
void WriteSecondPath(std::ostream& errors, std::string_view usageLine);
void WriteNoSuchPath(std::ostream& errors, const std::string& path);
// For a command whose arguments do not fit its usage: the unknown option
// among them, if any, then the usage.
void WriteWrongArguments(std::ostream& errors, const std::vector<std::string>& arguments,
                         std::string_view usage);

// Answers help, version and a wrong command line, touching no file: help
// and version go to out with exit code 0, a wrong command line is named on
// errors (with the usage line where its form is wrong), exit code 2.
// Nothing for any other command.
std::optional<int> AnswerAtOnce(const CommandLine& commandLine, std::ostream& out,
                                std::ostream& errors);

}  // namespace tb
