#include "app/program_start.h"

#include "app/preview_command.h"
#include "app/program.h"
#include "app/registration_command.h"
#include "app/undo_command.h"
#include "components/just_one32.h"

namespace tb {

int RunStart(const CommandLine& commandLine, StartServices& services, FrontEnd& frontEnd) {
  const std::vector<std::string>& arguments = commandLine.arguments;
  switch (commandLine.command) {
    case Command::Help:
    case Command::Version:
    case Command::WrongOption:
      frontEnd.useConsoleOutput();
      return *AnswerAtOnce(commandLine, frontEnd.out, frontEnd.errors);
    case Command::Preview:
      frontEnd.useConsoleOutput();
      return RunPreviewCommand(arguments, services.files, services.registry, services.instance,
                               {frontEnd.out, frontEnd.errors, frontEnd.outputTakesColour()});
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
  const int exitCode = RunProgram(*renderer, services.files, services.registry, services.shell,
                                  arguments, previousInstance, &services.journal);
  // A console log that cannot be written stops nothing, but the exit code
  // tells it.
  if (frontEnd.out.flush()) return exitCode;
  frontEnd.errors << "tb-rename: the log could not be written to standard output" << std::endl;
  return 1;
}

}  // namespace tb
