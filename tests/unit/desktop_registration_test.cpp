/*
 * Tests the desktop integration. ThunarActionsWith and ThunarActionsWithout edit the text of
 * Thunar's custom-actions XML file. RegisterDesktopActions and RemoveDesktopActions write and
 * delete action files for several file managers through MemoryDesktopFiles, whose files map lets a
 * test compare the whole file set before and after. Register and Remove return error messages,
 * which are empty on success. DesktopDefaultCommand finds the Exec command of the default
 * application for a MIME type by reading mimeapps lists, MIME caches and desktop entries.
 */
#include "config/desktop_registration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/desktop_actions.h"
#include "memory_desktop_files.h"

namespace tb {
namespace {

// Registration is expected to write below this data folder and into this Thunar file, so
// MemoryDesktopFiles must report these folders.
const std::string kData = "/home/u/.local/share";
const std::string kThunar = "/home/u/.config/Thunar/uca.xml";
const std::string kMenuItem = kData + "/applications/tb-rename.desktop";

// A file of the user's own actions, as Thunar writes it.
const std::string kUsersActions =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<actions>\n"
    "<action>\n"
    "\t<icon>utilities-terminal</icon>\n"
    "\t<name>Open Terminal Here</name>\n"
    "\t<unique-id>1589279837146953-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example for a custom action</description>\n"
    "\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n"
    "\t<directories/>\n"
    "</action>\n"
    "</actions>\n";

// Each search restarts one character past the last hit, so overlapping hits count: Count("aaa",
// "aa") is 2.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Registering adds exactly two tb-rename actions to any valid starting text. Registering again
// from another path replaces them: no trace of the old path remains, and the action count is
// unchanged. Removing them gives back the starting text byte for byte.
TEST(ThunarActionsTest, OursAreAddedOnceAndTakenOutLeavingTheUsersByteForByte) {
  const struct {
    const char* name;
    std::optional<std::string> before;
  } cases[] = {
      {"no file", std::nullopt},
      {"empty file", std::string("\n")},
      {"the user's actions", kUsersActions},
      {"no line end before the closing tag",
       "<?xml version=\"1.0\"?>\n<actions><action><unique-id>x</unique-id></action></actions>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto with = ThunarActionsWith(c.before, "/opt/old/tb-rename");
    ASSERT_TRUE(with);
    EXPECT_EQ(Count(*with, "<unique-id>tb-rename-"), 2);
    // Registered again from elsewhere: replaced, not added.
    const auto again = ThunarActionsWith(with, "/usr/bin/tb-rename");
    ASSERT_TRUE(again);
    EXPECT_EQ(Count(*again, "<unique-id>tb-rename-"), 2);
    EXPECT_EQ(Count(*again, "/opt/old/"), 0);
    EXPECT_EQ(Count(*again, "<action>"), Count(*with, "<action>"));
    const auto without = ThunarActionsWithout(*again);
    ASSERT_TRUE(without);
    // A file that registration made goes again as a whole.
    const bool made = !c.before || *c.before == "\n";
    EXPECT_EQ(*without, made ? "" : *c.before);
  }
  // Removing from a file holding none of ours gives nullopt rather than the text unchanged, and a
  // text that is not an actions file is refused by ThunarActionsWith.
  EXPECT_EQ(ThunarActionsWithout(kUsersActions), std::nullopt);
  EXPECT_EQ(ThunarActionsWith(std::string("<html></html>"), "/usr/bin/tb-rename"), std::nullopt);
}

// The command runs sh -c with a loop that starts the program once per selected item in the
// background and then waits for all of them. The program path is passed quoted as $0, and every &,
// ' and " is XML-escaped, the & inside the path included. One action matches the four case
// spellings of .mp3 on audio files, and the other matches any directory.
TEST(ThunarActionsTest, CommandRunsTheProgramOncePerSelectedItemAndIsEscaped) {
  const auto text = ThunarActionsWith(std::nullopt, "/opt/a&b/tb-rename");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("<command>sh -c &apos;for f; do &quot;$0&quot; &quot;$f&quot; &amp; done; "
                       "wait&apos; &apos;/opt/a&amp;b/tb-rename&apos; %F</command>"),
            std::string::npos)
      << *text;
  EXPECT_NE(text->find("<patterns>*.mp3;*.MP3;*.Mp3;*.mP3</patterns>\n\t<audio-files/>"),
            std::string::npos);
  EXPECT_NE(text->find("<patterns>*</patterns>\n\t<directories/>"), std::string::npos);
}

// Registration adds exactly five files (two of them executable) and two Thunar actions next to the
// user's one, and it leaves other files alone. Removal then brings the whole map back to its
// earlier state.
TEST(DesktopRegistrationTest, WritesEachFileManagersActionAndRemovesExactlyThat) {
  testing::MemoryDesktopFiles desktop;
  desktop.files[kThunar] = kUsersActions;
  desktop.files[kData + "/applications/other.desktop"] = "[Desktop Entry]\n";
  const auto before = desktop.files;
  EXPECT_TRUE(RegisterDesktopActions(desktop).empty());

  const struct {
    std::string path;
    bool executable;
  } written[] = {
      {kData + "/file-manager/actions/tb-rename.desktop", false},
      {kData + "/kio/servicemenus/tb-rename.desktop", true},
      {kData + "/nemo/actions/tb-rename.nemo_action", false},
      {kData + "/nautilus/scripts/tB-rename", true},
      {kMenuItem, false},
  };
  for (const auto& file : written) {
    SCOPED_TRACE(file.path);
    ASSERT_TRUE(desktop.files.count(file.path));
    EXPECT_EQ(desktop.executables.count(file.path) == 1, file.executable);
    // Only a service menu, which no desktop takes for an application, names MIME types
    // the way an application that opens files does.
    if (file.path.find("/kio/") == std::string::npos) {
      EXPECT_EQ(desktop.files[file.path].find("\nMimeType="), std::string::npos);
    }
  }
  // The Thunar file existed already, so it is changed rather than counted among the new files.
  EXPECT_EQ(desktop.files.size(), before.size() + std::size(written));
  EXPECT_EQ(Count(desktop.files[kThunar], "<action>"), 3);

  EXPECT_TRUE(RemoveDesktopActions(desktop).empty());
  EXPECT_EQ(desktop.files, before);
}

// A user-level entry with the same file name as the package's system entry takes its place in
// menus. When the package entry exists, registration deletes the user's stale one instead of
// writing it.
TEST(DesktopRegistrationTest, ThePackagesMenuItemIsNotHiddenByOneOfTheUsers) {
  testing::MemoryDesktopFiles desktop;
  desktop.files["/usr/share/applications/tb-rename.desktop"] = SettingsMenuEntry("tb-rename");
  // An earlier version's item, which opened MP3 files.
  desktop.files[kMenuItem] = "[Desktop Entry]\nMimeType=audio/mpeg;inode/directory;\n";
  EXPECT_TRUE(RegisterDesktopActions(desktop).empty());
  EXPECT_FALSE(desktop.files.count(kMenuItem));
}

// The refused write is reported and the remaining files are still written. A Thunar file that is
// not an actions file is reported and left untouched. The messages come in this order, the nemo
// file before Thunar.
TEST(DesktopRegistrationTest, AFileThatCannotBeWrittenIsNamedAndTheRestWritten) {
  testing::MemoryDesktopFiles desktop;
  const std::string nemo = kData + "/nemo/actions/tb-rename.nemo_action";
  desktop.refused.insert(nemo);
  desktop.files[kThunar] = "not xml";
  EXPECT_EQ(RegisterDesktopActions(desktop),
            (std::vector<std::string>{"cannot write " + nemo + ": Read-only",
                                      "cannot add to " + kThunar + ": not an actions file"}));
  EXPECT_TRUE(desktop.files.count(kData + "/nautilus/scripts/tB-rename"));
  EXPECT_EQ(desktop.files[kThunar], "not xml");
}

// The cases fix the lookup order. The desktop's own list (lxqt-mimeapps.list for "lxqt") comes
// before mimeapps.list, and the user's lists come before the system's. Entries naming missing
// .desktop files are passed over. mimeinfo.cache is read only when no list names an existing
// entry, and the user's cache comes before the system's. The result is the Exec value, and a list
// value without a closing ';' still works.
TEST(DesktopRegistrationTest, DefaultCommandFollowsTheDesktopsOrder) {
  const std::string player = "[Desktop Entry]\nExec=player %U\n";
  const std::string other = "[Desktop Entry]\nExec=other %F\n";
  using Files = std::map<std::string, std::string>;
  const struct {
    const char* name;
    std::vector<std::string> desktops;
    Files files;
    std::optional<std::string> command;
  } cases[] = {
      {"nothing", {}, {}, std::nullopt},
      {"the user's list before the system's",
       {},
       {{"/home/u/.config/mimeapps.list", "[Default Applications]\naudio/mpeg=p.desktop;\n"},
        {"/etc/xdg/mimeapps.list", "[Default Applications]\naudio/mpeg=o.desktop;\n"},
        {"/usr/share/applications/p.desktop", player},
        {"/usr/share/applications/o.desktop", other}},
       "player %U"},
      {"the desktop's own list first",
       {"lxqt"},
       {{"/home/u/.config/lxqt-mimeapps.list", "[Default Applications]\naudio/mpeg=o.desktop\n"},
        {"/home/u/.config/mimeapps.list", "[Default Applications]\naudio/mpeg=p.desktop;\n"},
        {"/usr/share/applications/p.desktop", player},
        {"/usr/share/applications/o.desktop", other}},
       "other %F"},
      {"a missing entry is passed over",
       {},
       {{"/home/u/.local/share/applications/mimeapps.list",
         "[Default Applications]\naudio/mpeg=gone.desktop;p.desktop;\n"},
        {"/usr/share/applications/p.desktop", player}},
       "player %U"},
      {"the cache when no list names one",
       {},
       {{"/home/u/.config/mimeapps.list", "[Default Applications]\nvideo/mp4=o.desktop;\n"},
        {"/usr/share/applications/mimeinfo.cache",
         "[MIME Cache]\naudio/mpeg=gone.desktop;o.desktop;p.desktop;\n"},
        {"/usr/share/applications/p.desktop", player},
        {"/home/u/.local/share/applications/o.desktop", other}},
       "other %F"},
      {"the user's cache before the system's",
       {},
       {{"/home/u/.local/share/applications/mimeinfo.cache",
         "[MIME Cache]\naudio/mpeg=p.desktop;\n"},
        {"/usr/share/applications/mimeinfo.cache", "[MIME Cache]\naudio/mpeg=o.desktop;\n"},
        {"/usr/share/applications/p.desktop", player},
        {"/usr/share/applications/o.desktop", other}},
       "player %U"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryDesktopFiles desktop;
    desktop.folders.desktops = c.desktops;
    desktop.files = c.files;
    // The lists key on audio/mpeg, so kMp3MimeType must name that type for these cases to pass.
    EXPECT_EQ(DesktopDefaultCommand(desktop, kMp3MimeType), c.command);
  }
}

}  // namespace
}  // namespace tb
