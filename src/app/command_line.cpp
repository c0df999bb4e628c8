/*
 * Turns the command-line words into a Command and writes the answers that need no file work.
 * ReadCommandLine tests only the first word, against the fixed command words and the preview and
 * undo tests, in that order. Anything else falls to ReadBatch, which splits the words with
 * ReadOperands and checks the single path. AnswerAtOnce then prints help, the version or the fault
 * and returns an exit code. It returns nothing for the commands that go on to do work.
 */
#include "app/command_line.h"

#include <algorithm>

#include "app/preview_command.h"
#include "app/registration_command.h"
#include "app/undo_command.h"
#include "batch/batch_run.h"
#include "core/path_escape.h"
#include "embedded_resource.h"
#include "tb_version.h"

namespace tb {
namespace {

constexpr char kEndOfOptions[] = "--";

bool IsHelpOption(const std::string& argument) {
  return argument == "--help" || argument == "-h";
}

// The path of a run, checked; a run without one is the settings mode.
CommandLine ReadBatch(const std::vector<std::string>& arguments, FileSystem& files) {
  // No option is known to a run, so any word beginning with "-" before a "--" is reported, for
  // example "-v".
  const Operands operands = ReadOperands(arguments, 0, {});
  if (operands.unknownOption) return {Command::UnknownOption, {*operands.unknownOption}};
  // Only the second path is named: for "a b c" the answer is SecondPath with "b".
  if (operands.paths.size() > 1) return {Command::SecondPath, {operands.paths[1]}};
  if (operands.paths.empty()) return {Command::Batch, {}};
  const std::string& path = operands.paths.front();
  // An empty start folder means the path names no file or folder.
  if (StartFolderOf(files, path).empty()) return {Command::NoSuchPath, {path}};
  return {Command::Batch, {path}};
}

std::string UsageLine() {
  const std::string usage = UsageText();
  // The text up to and including its first line end, so the usage line ends with one.
  return usage.substr(0, usage.find('\n') + 1);
}

}  // namespace

Operands ReadOperands(const std::vector<std::string>& arguments, std::size_t first,
                      const std::vector<std::string_view>& knownOptions) {
  Operands operands;
  bool optionsEnded = false;
  // The "--" itself is never stored, and any word after it is a path. For example, "-- --" gives
  // the path "--".
  for (std::size_t i = first; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || !argument.starts_with('-')) {
      operands.paths.push_back(argument);
    } else if (argument == kEndOfOptions) {
      optionsEnded = true;
    } else if (std::ranges::find(knownOptions, argument) != knownOptions.end()) {
      operands.options.push_back(argument);
    } else if (!operands.unknownOption) {
      operands.unknownOption = argument;
    }
  }
  return operands;
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments, FileSystem& files) {
  // No words at all selects the settings mode.
  if (arguments.empty()) return {Command::Batch, arguments};
  const std::string& first = arguments.front();
  // Only the first word picks a command: "x --help" goes to ReadBatch and is reported as an
  // unknown option.
  if (IsHelpOption(first)) return {Command::Help, arguments};
  if (first == "--version") return {Command::Version, arguments};
  if (IsPreviewCommand(arguments)) return {Command::Preview, arguments};
  if (IsUndoCommand(arguments)) return {Command::Undo, arguments};
  if (first == kRegisterOption) return {Command::Register, arguments};
  if (first == kUnregisterOption) return {Command::Unregister, arguments};
  return ReadBatch(arguments, files);
}

std::string UsageText() {
  return std::string(EmbeddedResource("usage.txt"));
}

// Each answer is written at once: copies started together write to the
// same stream, and their lines must not interleave.
void WriteUnknownOption(std::ostream& errors, const std::string& option,
                        std::string_view usageLine) {
  errors << "tb-rename: unknown option " + Utf8OfCoreText(option) + "\n" + std::string(usageLine);
}

void WriteSecondPath(std::ostream& errors, std::string_view usageLine) {
  errors << "tb-rename: one path only\n" + std::string(usageLine);
}

void WriteNoSuchPath(std::ostream& errors, const std::string& path) {
  errors << "tb-rename: no such file or folder: " + Utf8OfCoreText(path) + "\n";
}

void WriteWrongArguments(std::ostream& errors, const std::vector<std::string>& arguments,
                         std::string_view usage) {
  // Index 1 skips the command word itself.
  const Operands operands = ReadOperands(arguments, 1, {});
  if (operands.unknownOption) {
    WriteUnknownOption(errors, *operands.unknownOption, usage);
  } else {
    errors << usage;
  }
}

std::optional<int> AnswerAtOnce(const CommandLine& commandLine, std::ostream& out,
                                std::ostream& errors) {
  switch (commandLine.command) {
    case Command::Help:
      out << UsageText();
      return 0;
    case Command::Version:
      out << "tB-rename " << kVersion << '\n';
      return 0;
    case Command::UnknownOption:
      WriteUnknownOption(errors, commandLine.arguments.front(), UsageLine());
      return 2;
    case Command::SecondPath:
      WriteSecondPath(errors, UsageLine());
      return 2;
    case Command::NoSuchPath:
      WriteNoSuchPath(errors, commandLine.arguments.front());
      return 2;
    // These return nothing, so the caller goes on to run them.
    case Command::Batch:
    case Command::Preview:
    case Command::Undo:
    case Command::Register:
    case Command::Unregister:
      break;
  }
  return std::nullopt;
}

}  // namespace tb
