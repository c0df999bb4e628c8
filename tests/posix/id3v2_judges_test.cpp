// The ID3v2 reader against tags written by independent tools: python3-mutagen
// (its mid3v2 command and its library, for versions 2.3 and 2.4 and every
// text encoding) and id3v2. What those tools read back is what the reader
// must give, in Windows-1252, or nothing when Windows-1252 cannot spell it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "command_output.h"
#include "core/windows1252.h"
#include "mp3/id3v2_tag.h"
#include "scratch_folder.h"

namespace tb {
namespace {

std::optional<Id3v2Names> ReadFile(const std::filesystem::path& path) {
  const std::string file = testing::FileBytes(path);
  const Id3v2Header header(file);
  return ReadId3v2Names(header, file.size() > 10 ? file.substr(10) : "");
}

// Writes every file and prints, for each, a line "name<TAB>artist<TAB>title"
// of what mutagen reads back from it (UTF-8).
constexpr const char* kWriter = R"PY(
import sys, subprocess
from mutagen.id3 import ID3, TIT2, TPE1
folder = sys.argv[1]
latin = ["Caf\u00e9 \u00ff\u00c5", "Cure, the"]
wide = ["Caf\u00e9 \u20ac \u0152\u00ff a title far longer than thirty characters", "Cure, the \u2018Live\u2019"]
cyrillic = ["\u041a\u0438\u043d\u043e", "\u0413\u0440\u0443\u043f\u043f\u0430 \u043a\u0440\u043e\u0432\u0438"]
cases = []
for version in (3, 4):
    for encoding in (0, 1, 2, 3):
        for name, texts in (("latin", latin), ("wide", wide), ("cyrillic", cyrillic)):
            if encoding == 0 and name != "latin":
                continue
            cases.append(("v%d-e%d-%s.mp3" % (version, encoding, name), version, encoding, texts))
cases.append(("v4-values.mp3", 4, 3, [["One", "Two"], ["Title"]]))
for file, version, encoding, (title, artist) in cases:
    path = folder + "/" + file
    open(path, "wb").write(b"\xff\xfb\x90\x64" + bytes(400))
    tags = ID3()
    tags.add(TIT2(encoding=encoding, text=title))
    tags.add(TPE1(encoding=encoding, text=artist))
    tags.save(path, v2_version=version)
for file, title, artist in (("mid3v2-latin.mp3", latin[0], latin[1]),
                            ("mid3v2-wide.mp3", wide[0], wide[1]),
                            ("mid3v2-cyrillic.mp3", cyrillic[0], cyrillic[1])):
    path = folder + "/" + file
    open(path, "wb").write(b"\xff\xfb\x90\x64" + bytes(400))
    subprocess.run(["mid3v2", "-a", artist, "-t", title, path], check=True)
    cases.append((file,))
path = folder + "/id3v2-tool.mp3"
open(path, "wb").write(b"\xff\xfb\x90\x64" + bytes(400))
subprocess.run(["id3v2", "-2", "-a", "Cure, the", "-t", "A Forest (a title longer than thirty)", path], check=True)
cases.append(("id3v2-tool.mp3",))
for case in cases:
    tags = ID3(folder + "/" + case[0])
    line = "\t".join([case[0], tags["TPE1"].text[0], tags["TIT2"].text[0]])
    sys.stdout.buffer.write(line.encode("utf-8") + b"\n")
)PY";

TEST(Id3v2Judges, ReadsBackWhatMutagenAndId3v2Wrote) {
  for (const char* tool : {"mid3v2", "id3v2", "/usr/bin/python3"}) {
    if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) {
      GTEST_SKIP() << tool << " is not installed";
    }
  }
  testing::ScratchFolder folder;
  const auto script = folder.WriteNative("writer.py", kWriter);
  std::istringstream report(
      testing::CommandOutput("/usr/bin/python3 '" + script.string() + "' '" + folder.Root() + "'"));
  int files = 0;
  int refused = 0;
  for (std::string line; std::getline(report, line);) {
    const auto tab1 = line.find('\t');
    const auto tab2 = line.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    const std::string file = line.substr(0, tab1);
    const auto artist = Windows1252FromUtf8(line.substr(tab1 + 1, tab2 - tab1 - 1));
    const auto title = Windows1252FromUtf8(line.substr(tab2 + 1));
    const auto names = ReadFile(folder.Native(file));
    ++files;
    if (!artist || !title) {
      ++refused;
      EXPECT_FALSE(names) << file;
      continue;
    }
    ASSERT_TRUE(names) << file;
    EXPECT_EQ(names->artist, *artist) << file;
    EXPECT_EQ(names->title, *title) << file;
  }
  // Versions 2.3 and 2.4, every encoding, the mid3v2 and id3v2 commands.
  EXPECT_EQ(files, 25);
  EXPECT_EQ(refused, 7);
}

}  // namespace
}  // namespace tb
