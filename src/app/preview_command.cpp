/*
 * Implements the --preview command. It parses the arguments, then runs the normal batch over an
 * overlay file system, so the changes are recorded as a plan instead of being made. The overlay's
 * plan is then printed as text or JSON. PreviewBatch builds a BatchContext whose dialogs and note
 * callbacks add to PlanNotes.messages, reads the settings through a registry wrapper rooted at the
 * local machine, and waits for other copies' file work before the batch starts. RunPreviewCommand
 * turns the outcome into exit code 0, 1 or 2.
 */
#include "app/preview_command.h"

#include "app/command_line.h"
#include "batch/batch_run.h"
#include "components/file_find.h"
#include "components/registry_enhanced.h"
#include "config/settings.h"
#include "core/path_escape.h"

namespace tb {
namespace {

constexpr char kPreviewOption[] = "--preview";
constexpr char kJsonOption[] = "--json";
constexpr char kPreviewUsage[] = "usage: tb-rename --preview [--json] [--] PATH\n";

struct PreviewRequest {
  std::string path;
  bool json = false;
};

// The request, or nothing when the command line is wrong (said on errors).
std::optional<PreviewRequest> Parse(const std::vector<std::string>& arguments,
                                    std::ostream& errors) {
  // --json is the only option passed as known, so any other option comes back as unknownOption.
  const Operands operands = ReadOperands(arguments, 1, {kJsonOption});
  if (operands.unknownOption) {
    WriteUnknownOption(errors, *operands.unknownOption, kPreviewUsage);
    return std::nullopt;
  }
  if (operands.paths.size() > 1) {
    WriteSecondPath(errors, kPreviewUsage);
    return std::nullopt;
  }
  if (operands.paths.empty()) {
    errors << kPreviewUsage;
    return std::nullopt;
  }
  // Because --json is the only known option, a non-empty options list means it was given.
  return PreviewRequest{operands.paths.front(), !operands.options.empty()};
}

// Message boxes become notes of the plan; a question is answered No, as a
// preview must not lead to a write.
class NotedDialogs : public UserDialogs {
 public:
  explicit NotedDialogs(std::vector<std::string>& notes) : notes_(notes) {}
  void ShowMessage(const std::string& text) override { notes_.push_back(text); }
  void ShowInformation(const std::string& text) override { notes_.push_back(text); }
  void ShowWarning(const std::string& text) override { notes_.push_back(text); }
  // Returning false answers every question No, so a batch that would ask before writing takes the
  // path without the write.
  bool Confirm(const std::string& text) override {
    notes_.push_back(text);
    return false;
  }
  // Routes through Confirm, so the question is noted once and also answered No.
  bool ConfirmNoByDefault(const std::string& text) override { return Confirm(text); }

 private:
  std::vector<std::string>& notes_;
};

}  // namespace

bool IsPreviewCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == kPreviewOption;
}

std::optional<PlanNotes> PreviewBatch(OverlayFileSystem& overlay, RegistryStore& registry,
                                      InstanceServices& instance, const std::string& path,
                                      const std::function<void()>& waiting) {
  TFileFind finder(overlay);
  SetUpFinder(finder);
  TRegistryEnhanced settings(registry);
  settings.SetRootKey(TRootKey::hkLocalMachine);
  PlanNotes notes;
  NotedDialogs dialogs(notes.messages);
  // The log lines are dropped, while stay notes, untagged files and file notes all go into
  // notes.messages in the order the batch reports them.
  BatchContext batch{
      .finder = finder,
      .files = overlay,
      .registry = settings,
      .dialogs = dialogs,
      .logLine = [](const std::string&) {},
      .stayNote = [&notes](const std::string& note) { notes.messages.push_back(note); },
      .fileLine =
          [&notes](const std::string& path) { notes.messages.push_back("Left untagged: " + path); },
      .tellFiles =
          [&notes](const std::vector<FileNote>& files) {
            for (const std::string& line : FileNoteLines(files)) notes.messages.push_back(line);
          }};
  try {
    CheckSettingsStore(settings);
    // settingsStored records whether the settings key can be opened, which decides between
    // "stored" and "none" in the output.
    notes.settingsStored = registry.OpenKey(RootHive::LocalMachine, kSettingsKey, false) != nullptr;
    batch.options.recurseSub = ReadRecurseSub(settings);
    finder.SetRecursive(batch.options.recurseSub);
    // fileWork is held until the try block ends, so the batch runs while the wait's result is
    // kept.
    const auto fileWork = instance.WaitForFileWork(waiting);
    StartAtArgument(batch, path);
    // An empty start folder means the path named nothing, and the caller reports that. Nothing is
    // returned here, even though notes may already have been gathered.
    if (finder.StartDir().empty()) return std::nullopt;
    notes.folder = finder.StartDir();
    RunFileWork(batch);
  } catch (const std::exception& error) {
    notes.error = error.what();
  }
  return notes;
}

int RunPreviewCommand(const std::vector<std::string>& arguments, FileSystem& files,
                      RegistryStore& registry, InstanceServices& instance,
                      const PreviewOutput& output) {
  const std::optional<PreviewRequest> request = Parse(arguments, output.errors);
  if (!request) return 2;
  OverlayFileSystem overlay(files);
  // The waiting notice goes to errors, so the out stream holds only the plan, which keeps the JSON
  // output parseable.
  const auto notes = PreviewBatch(overlay, registry, instance, request->path, [&output] {
    output.errors << Utf8OfCoreText(kWaitingForFileWork) << std::endl;
  });
  if (!notes) {
    WriteNoSuchPath(output.errors, request->path);
    return 2;
  }
  const auto plan = overlay.Plan();
  if (request->json) {
    WritePlanJson(output.out, plan, *notes);
  } else {
    WritePlanText(output.out, plan, *notes, overlay.Separator(), output.colour);
  }
  // Returns 1 when the batch would have stopped on an error, otherwise 0.
  return notes->error.empty() ? 0 : 1;
}

}  // namespace tb
