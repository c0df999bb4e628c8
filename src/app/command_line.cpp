#include "app/command_line.h"

#include "app/preview_command.h"
#include "app/registration_command.h"
#include "app/undo_command.h"
#include "core/path_escape.h"
#include "embedded_resource.h"
#include "tb_version.h"

namespace tb {
namespace {

constexpr char kEndOfOptions[] = "--";

bool IsHelpOption(const std::string& argument) {
  return argument == "--help" || argument == "-h";
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments, FileSystem& files) {
  if (arguments.empty()) return {Command::Batch, arguments};
  const std::string& first = arguments.front();
  if (first == kEndOfOptions) return {Command::Batch, {arguments.begin() + 1, arguments.end()}};
  if (IsHelpOption(first)) return {Command::Help, arguments};
  if (first == "--version") return {Command::Version, arguments};
  if (IsPreviewCommand(arguments)) return {Command::Preview, arguments};
  if (IsUndoCommand(arguments)) return {Command::Undo, arguments};
  if (first == kRegisterOption) return {Command::Register, arguments};
  if (first == kUnregisterOption) return {Command::Unregister, arguments};
  if (first.starts_with(kEndOfOptions) && files.GetAttributes(first) < 0) {
    return {Command::WrongOption, arguments};
  }
  return {Command::Batch, arguments};
}

std::string UsageText() {
  return std::string(EmbeddedResource("usage.txt"));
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
    case Command::WrongOption: {
      const std::string usage = UsageText();
      errors << "tb-rename: unknown option " << Utf8OfCoreText(commandLine.arguments.front())
             << '\n'
             << usage.substr(0, usage.find('\n') + 1);
      return 2;
    }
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
