#include "app/program_start.h"

#include <exception>
#include <ostream>

#include "app/preview_command.h"
#include "app/program.h"
#include "app/registration_command.h"
#include "app/undo_command.h"
#include "components/just_one32.h"

namespace tb {

namespace {

// What a console answer printed reaches standard output, or the exit code
// says it did not: a script must not take a plan or a version it never got.
int Written(int exitCode, FrontEnd& frontEnd, const char* what) {
  if (frontEnd.out.flush() || exitCode != 0) return exitCode;
  frontEnd.errors << "tb-rename: the " << what << " could not be written to standard output"
                  << std::endl;
  return 1;
}

int Start(const CommandLine& commandLine, StartServices& services, FrontEnd& frontEnd) {
  const std::vector<std::string>& arguments = commandLine.arguments;
  switch (commandLine.command) {
    case Command::Help:
    case Command::Version:
    case Command::UnknownOption:
    case Command::SecondPath:
    case Command::NoSuchPath:
      frontEnd.useConsoleOutput();
      return Written(*AnswerAtOnce(commandLine, frontEnd.out, frontEnd.errors), frontEnd, "answer");
    case Command::Preview:
      frontEnd.useConsoleOutput();
      return Written(
          RunPreviewCommand(arguments, services.files, services.registry, services.instance,
                            {frontEnd.out, frontEnd.errors, frontEnd.outputTakesColour()}),
          frontEnd, "plan");
    case Command::Undo:
      frontEnd.useConsoleOutput();
      return RunUndoCommand(
          arguments, {services.files, services.registry, services.journal, services.instance},
          frontEnd.out, frontEnd.errors);
    case Command::Register:
      frontEnd.useConsoleOutput();
      return RunRegisterCommand(arguments, {services.registry, services.shell, services.journal},
                                frontEnd.out, frontEnd.errors);
    case Command::Unregister:
      frontEnd.useConsoleOutput();
      return RunUnregisterCommand(arguments, {services.registry, services.shell, services.journal},
                                  frontEnd.out, frontEnd.errors);
    case Command::Batch:
      break;
  }
  TPreviousInstance previousInstance(services.instance);
  previousInstance.DetectPrevious(DefaultApplicationTitle(services.executablePath));
  const std::unique_ptr<Renderer> renderer = frontEnd.makeRenderer();
  // A window sums a long list of files up; the whole list goes to the
  // errors stream, which is the console where there is one.
  const int exitCode = RunProgram(*renderer, services.files, services.registry, services.shell,
                                  arguments, previousInstance, &services.journal, &frontEnd.errors);
  // A console log that cannot be written stops nothing, but the exit code
  // tells it.
  if (frontEnd.out.flush()) return exitCode;
  frontEnd.errors << "tb-rename: the log could not be written to standard output" << std::endl;
  return 1;
}

}  // namespace

int RunStart(const CommandLine& commandLine, StartServices& services, FrontEnd& frontEnd) {
  // No start ends by an error nobody caught: it is said, with exit code 1.
  try {
    return Start(commandLine, services, frontEnd);
  } catch (const std::exception& error) {
    frontEnd.errors << "tb-rename: " << error.what() << std::endl;
    return 1;
  }
}

}  // namespace tb
