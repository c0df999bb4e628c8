/*
 * Checks how notes about files become log lines. Each FileNote carries an outcome, a path, a
 * reason, an optional fourth reason string and a failed flag. FileNoteLine turns one note into one
 * line. FileNoteSummary groups a list by outcome and shared reason, while FileNoteLines keeps one
 * line per note. AnyChangeFailed decides from the failed flag alone.
 */
#include "batch/file_notes.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

using Lines = std::vector<std::string>;

TEST(FileNotesTest, EachFileIsNamedWithWhatBecameOfItAndWhy) {
  const struct {
    FileNote note;
    const char* line;
  } cases[] = {
      {{FileOutcome::kKeptName, "/m/artist_-_song.mp3", "`Artist - Song.mp3` exists"},
       "/m/artist_-_song.mp3 kept its name: `Artist - Song.mp3` exists"},
      {{FileOutcome::kStays, "/m/A - B.mp3", "Read-only file system"},
       "/m/A - B.mp3 stays: Read-only file system"},
      {{FileOutcome::kLeftUntagged, "C:\\m\\x.mp3", "Access is denied"},
       "C:\\m\\x.mp3 left untagged: Access is denied"},
      {{FileOutcome::kKeptTag, "/m/x.mp3", "Input/output error"},
       "/m/x.mp3 kept its tag: Input/output error"},
  };
  // Each outcome has its own phrase. The line is the path as given (a Windows path stays
  // untouched), then that phrase, a colon, and the reason unchanged.
  for (const auto& c : cases) EXPECT_EQ(FileNoteLine(c.note), c.line);
}

// Files are counted together by what became of them and the reason they
// share; a reason only one file has keeps that file's own line.
TEST(FileNotesTest, ASummaryCountsTheFilesOfEachReasonInTheOrderFirstMet) {
  const auto taken = [](const std::string& path, const std::string& name) {
    // The fourth field is the reason the summary groups by. The two taken notes carry different
    // reasons (`A B.mp3` and `C D.mp3`) but share "the name is taken", so they are counted as one
    // group.
    return FileNote{FileOutcome::kKeptName, path, "`" + name + "` exists", "the name is taken"};
  };
  const std::vector<FileNote> notes = {
      {FileOutcome::kKeptName, "/m/1.mp3", "Read-only file system"},
      taken("/m/a_b.mp3", "A B.mp3"),
      {FileOutcome::kKeptName, "/m/2.mp3", "Read-only file system"},
      {FileOutcome::kStays, "/m/3.mp3", "Read-only file system"},
      {FileOutcome::kStays, "/m/4.mp3", "Read-only file system"},
      taken("/m/c_d.mp3", "C D.mp3"),
      {FileOutcome::kKeptTag, "/m/5.mp3", "Permission denied"},
      {FileOutcome::kLeftUntagged, "/m/6.mp3", "Permission denied"},
      {FileOutcome::kLeftUntagged, "/m/7.mp3", "Permission denied"},
  };
  // Traced: 1.mp3 and 2.mp3 share outcome and reason, giving "2 files kept their names". Groups
  // follow the order first met, so that group comes before the taken group even though a_b lies
  // between them. 5.mp3 is alone in its group, so it keeps its own line with its path.
  EXPECT_EQ(FileNoteSummary(notes), (Lines{
                                        "2 files kept their names: Read-only file system",
                                        "2 files kept their names: the name is taken",
                                        "2 files stay: Read-only file system",
                                        "/m/5.mp3 kept its tag: Permission denied",
                                        "2 files left untagged: Permission denied",
                                    }));
  EXPECT_EQ(FileNoteLines(notes).size(), notes.size());
  // The per-note lines keep input order, and a taken note shows its own reason rather than the
  // shared one.
  EXPECT_EQ(FileNoteLines(notes)[1], "/m/a_b.mp3 kept its name: `A B.mp3` exists");
  // No notes give no summary lines, not even a header.
  EXPECT_TRUE(FileNoteSummary({}).empty());
}

TEST(FileNotesTest, OnlyAChangeTheSystemRefusedIsAFailure) {
  const FileNote taken{FileOutcome::kKeptName, "/m/a.mp3", "`A.mp3` exists"};
  const FileNote failed{.outcome = FileOutcome::kStays,
                        .path = "/m/b.mp3",
                        .reason = "Read-only file system",
                        .failed = true};
  EXPECT_FALSE(AnyChangeFailed({}));
  // A taken name is a refusal by design, so it never fails the run, however many there are.
  EXPECT_FALSE(AnyChangeFailed({taken, taken}));
  // One flagged note among unflagged ones is enough to fail the run.
  EXPECT_TRUE(AnyChangeFailed({taken, failed}));
}

}  // namespace
}  // namespace tb
