#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/preview_command.h"
#include "core/instance_services.h"
#include "registry/tree_registry_store.h"
#include "scratch_folder.h"

namespace tb {
namespace {

// What a start answers without a window: the exit code and standard error,
// or the path a run would work on.
struct Answer {
  std::optional<int> exitCode;  // none: a run starts
  std::string errors;
  std::vector<std::string> runArguments;
};

Answer AnswerTo(const std::vector<std::string>& arguments, FileSystem& files) {
  const CommandLine commandLine = ReadCommandLine(arguments, files);
  std::ostringstream out;
  std::ostringstream errors;
  Answer answer;
  if (commandLine.command == Command::Preview) {
    const auto registry = MakeMemoryRegistryStore();
    answer.exitCode =
        RunPreviewCommand(arguments, files, *registry, LoneInstanceServices(), {out, errors});
  } else {
    answer.exitCode = AnswerAtOnce(commandLine, out, errors);
    if (commandLine.command == Command::Batch) answer.runArguments = commandLine.arguments;
  }
  answer.errors = errors.str();
  return answer;
}

constexpr char kUsage[] = "usage: tb-rename [--] [PATH] | --preview ";
constexpr char kPreviewUsage[] = "usage: tb-rename --preview [--json] [--] PATH\n";

// Every word beginning with "-" is an option unless a "--" came before it; a
// run takes one path that names a file or a folder; the preview the same.
TEST(ReadCommandLineTest, StrictRulesForOptionsAndPaths) {
  testing::ScratchFolder folder;
  const std::string song = folder.Write("song.mp3", "x");
  const std::string other = folder.Write("other.mp3", "y");
  const std::string music = folder.Path();
  const std::string missing = folder.Dir() + "missing.mp3";

  const struct {
    std::vector<std::string> arguments;
    std::optional<int> exitCode;
    // The first line on standard error; for exit code 2 the usage line
    // follows where the form is wrong (usage), or nothing does.
    std::string firstLine;
    const char* usage;
    std::vector<std::string> runArguments;
  } cases[] = {
      // Runs: the settings mode, a file, a folder, a path after "--".
      {{}, std::nullopt, "", nullptr, {}},
      {{"--"}, std::nullopt, "", nullptr, {}},
      {{song}, std::nullopt, "", nullptr, {song}},
      {{music}, std::nullopt, "", nullptr, {music}},
      {{"--", song}, std::nullopt, "", nullptr, {song}},
      // Words the program does not know, first or after the path.
      {{"-v"}, 2, "tb-rename: unknown option -v", kUsage, {}},
      {{"-V"}, 2, "tb-rename: unknown option -V", kUsage, {}},
      {{"-n"}, 2, "tb-rename: unknown option -n", kUsage, {}},
      {{"-"}, 2, "tb-rename: unknown option -", kUsage, {}},
      {{"--verbose"}, 2, "tb-rename: unknown option --verbose", kUsage, {}},
      {{song, "-v"}, 2, "tb-rename: unknown option -v", kUsage, {}},
      {{"-x", "--", song}, 2, "tb-rename: unknown option -x", kUsage, {}},
      // After "--" a word beginning with "-" is a path, here one that names nothing.
      {{"--", "-v"}, 2, "tb-rename: no such file or folder: -v", nullptr, {}},
      {{"--", "--help"}, 2, "tb-rename: no such file or folder: --help", nullptr, {}},
      // One path only, and one that names something.
      {{song, other}, 2, "tb-rename: one path only", kUsage, {}},
      {{song, "--", other}, 2, "tb-rename: one path only", kUsage, {}},
      {{missing}, 2, "tb-rename: no such file or folder: " + missing, nullptr, {}},
      {{"--", missing}, 2, "tb-rename: no such file or folder: " + missing, nullptr, {}},
      // Help and version answer whatever follows.
      {{"--help"}, 0, "", nullptr, {}},
      {{"-h"}, 0, "", nullptr, {}},
      {{"--version", "-v"}, 0, "", nullptr, {}},
      // The preview, by the same rules.
      {{"--preview", song}, 0, "", nullptr, {}},
      {{"--preview", "--json", "--", music}, 0, "", nullptr, {}},
      {{"--preview"}, 2, "usage: tb-rename --preview [--json] [--] PATH", nullptr, {}},
      {{"--preview", "-v", song}, 2, "tb-rename: unknown option -v", kPreviewUsage, {}},
      {{"--preview", song, "--jsn"}, 2, "tb-rename: unknown option --jsn", kPreviewUsage, {}},
      {{"--preview", song, other}, 2, "tb-rename: one path only", kPreviewUsage, {}},
      {{"--preview", missing}, 2, "tb-rename: no such file or folder: " + missing, nullptr, {}},
      {{"--preview", "--", "-v"}, 2, "tb-rename: no such file or folder: -v", nullptr, {}},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += " " + argument;
    SCOPED_TRACE("tb-rename" + line);
    const Answer answer = AnswerTo(c.arguments, folder.Files());
    EXPECT_EQ(answer.exitCode, c.exitCode);
    EXPECT_EQ(answer.runArguments, c.runArguments);
    const std::size_t lineEnd = answer.errors.find('\n');
    EXPECT_EQ(answer.errors.substr(0, lineEnd), c.firstLine);
    const std::string rest = lineEnd == std::string::npos ? "" : answer.errors.substr(lineEnd + 1);
    if (c.usage == nullptr) {
      EXPECT_EQ(rest, "");
    } else {
      EXPECT_TRUE(rest.starts_with(c.usage)) << rest;
      EXPECT_EQ(rest.find('\n'), rest.size() - 1) << "one usage line";
    }
  }
}

}  // namespace
}  // namespace tb
