/*
 * Turns a batch's FileNotes into log lines, either one per file or grouped. FileNoteSummary groups
 * notes by outcome and shared reason and keeps the groups in the order first met. It writes a
 * count line only for a group of more than one.
 */
#include "batch/file_notes.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tb {
namespace {

struct OutcomeWords {
  FileOutcome outcome;
  const char* one;
  const char* many;
};

constexpr OutcomeWords kOutcomeWords[] = {
    {FileOutcome::kKeptName, "kept its name", "kept their names"},
    {FileOutcome::kStays, "stays", "stay"},
    {FileOutcome::kLeftUntagged, "left untagged", "left untagged"},
    {FileOutcome::kKeptTag, "kept its tag", "kept their tags"},
    {FileOutcome::kLeftAlone, "left alone", "left alone"},
};

// Every FileOutcome needs a row in kOutcomeWords, because find_if's result is dereferenced without
// a check.
const OutcomeWords& WordsOf(FileOutcome outcome) {
  return *std::find_if(std::begin(kOutcomeWords), std::end(kOutcomeWords),
                       [outcome](const OutcomeWords& words) { return words.outcome == outcome; });
}

const std::string& SharedReason(const FileNote& note) {
  return note.sharedReason.empty() ? note.reason : note.sharedReason;
}

}  // namespace

std::string FileNoteLine(const FileNote& note) {
  return note.path + " " + WordsOf(note.outcome).one + ": " + note.reason;
}

std::vector<std::string> FileNoteLines(const std::vector<FileNote>& notes) {
  std::vector<std::string> lines;
  for (const FileNote& note : notes) lines.push_back(FileNoteLine(note));
  return lines;
}

std::vector<std::string> FileNoteSummary(const std::vector<FileNote>& notes) {
  struct Group {
    const FileNote* first;
    std::size_t count;
  };
  std::vector<Group> groups;
  std::map<std::pair<FileOutcome, std::string>, std::size_t> groupOf;
  for (const FileNote& note : notes) {
    // try_emplace keeps the group index of the first note with this key; a later note with the
    // same outcome and shared reason only raises that group's count. Example: two kStays notes
    // sharing "the folder is a link" and one kKeptName note give groups of 2 and 1, printed as "2
    // files stay: the folder is a link" and the kKeptName file's own line.
    const auto [at, added] = groupOf.try_emplace({note.outcome, SharedReason(note)}, groups.size());
    // Groups point into notes, which must stay unchanged until the lines are built below.
    if (added) groups.push_back({&note, 0});
    ++groups[at->second].count;
  }
  std::vector<std::string> lines;
  for (const Group& group : groups) {
    lines.push_back(group.count == 1 ? FileNoteLine(*group.first)
                                     : std::to_string(group.count) + " files " +
                                           WordsOf(group.first->outcome).many + ": " +
                                           SharedReason(*group.first));
  }
  return lines;
}

bool AnyChangeFailed(const std::vector<FileNote>& notes) {
  return std::any_of(notes.begin(), notes.end(), [](const FileNote& note) { return note.failed; });
}

}  // namespace tb
