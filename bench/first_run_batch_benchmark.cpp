// The batch with the first-run name rules (names from tags, the four word
// lists read from a .reg settings store) over many files with real ID3v1
// tags, against the floor of the same system calls: per file one open,
// fstat, pread of the last 128 bytes and close, then one renameat2 (or,
// where the file system refuses RENAME_NOREPLACE, a link and an unlink), and
// nothing else. Both are measured in the same run, several times; the
// medians are compared.
// With "id3v2", each file also starts with an ID3v2 tag holding a longer
// artist and title, the setting renameFromID3v2 is on, and the floor reads
// that tag too: its 10-byte header, then the tag's declared size.
//   first_run_batch_bench [FILES] [RUNS] [id3v2]
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench_scratch.h"
#include "bench_timing.h"
#include "components/registry_enhanced.h"
#include "config/registry_word_lists.h"
#include "config/settings.h"
#include "forms/headless_renderer.h"
#include "platform/platform.h"
#include "platform/posix/reg_file_store.h"
#include "rename/normalize_file_name.h"

namespace fs = std::filesystem;

namespace {

using tb::bench::Clock;
using tb::bench::Median;
using tb::bench::Seconds;

// The first-run flags that shape names; the tag writing they also switch on
// has its own row (tag_pass_bench).
constexpr std::array kNameFlags = {
    "addspace",    "moveThe",       "lowercaseUnimportantWords", "uppercaseWords",  "removeWords",
    "changeWords", "renameFromID3", "removeFirstBracket",        "UpAfterSeparator"};

void WriteFirstRunSettings(tb::RegistryStore& store, bool id3v2) {
  tb::TRegistryEnhanced registry(store);
  registry.SetRootKey(tb::TRootKey::hkLocalMachine);
  registry.SetKey(tb::kSettingsKey);
  for (const char* flag : kNameFlags) registry.WriteValue(flag, tb::Variant::Boolean(true));
  registry.WriteValue("renameFromID3v2", tb::Variant::Boolean(id3v2));
  registry.WriteValue("lowercaseWordlist", tb::Variant::String(tb::kFirstRunLowercaseWordlist));
  registry.WriteValue("uppercaseWordlist", tb::Variant::String(tb::kFirstRunUppercaseWordlist));
  registry.WriteValue("removeWordlist", tb::Variant::String(tb::kFirstRunRemoveWordlist));
  registry.WriteValue("changeWordlist", tb::Variant::String(tb::kFirstRunChangeWordlist));
}

// A 128-byte tag whose artist and title give a longer name than the file's
// own, so that the tag's name is taken; each pair touches other rules.
std::string TagOf(int index) {
  const std::string n = std::to_string(index);
  static const std::array<std::pair<const char*, const char*>, 4> shapes = {{
      {"the cure ", "a forest of the night"},
      {"dj shadow ", "midnight [live]"},
      {"some band ", "rock%20and%20roll!!s"},
      {"bt ", "the man with the plan"},
  }};
  const auto& [artist, title] = shapes[static_cast<std::size_t>(index) % shapes.size()];
  std::string tag = "TAG" + std::string(125, '\0');
  const std::string artistText = artist + n;
  tag.replace(3, std::string(title).size(), title);
  tag.replace(33, artistText.size(), artistText);
  return tag;
}

// A version 2.3 text frame in ISO-8859-1.
std::string TextFrame(const char* id, const std::string& text) {
  const std::size_t size = text.size() + 1;
  std::string frame = id;
  for (int shift = 24; shift >= 0; shift -= 8) frame += static_cast<char>((size >> shift) & 0xFF);
  return frame + std::string(2, '\0') + '\0' + text;
}

// An ID3v2.3 tag whose artist and title are longer than the ID3v1 tag's.
std::string Id3v2TagOf(int index) {
  const std::string n = std::to_string(index);
  const std::string frames =
      TextFrame("TPE1", "the extended artist name number " + n) +
      TextFrame("TIT2", "a title far longer than thirty characters, take " + n);
  std::string tag = "ID3\x03";
  tag += std::string(2, '\0');
  for (int shift = 21; shift >= 0; shift -= 7) {
    tag += static_cast<char>((frames.size() >> shift) & 0x7F);
  }
  return tag + frames;
}

std::string NameOf(int index) {
  return "t" + std::to_string(index) + ".mp3";
}

void MakeFolder(const fs::path& folder, int count, bool id3v2) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string audio = "\xFF\xFB\x90" + std::string(381, '\0');
  for (int i = 0; i < count; ++i) {
    std::ofstream(folder / NameOf(i), std::ios::binary)
        << (id3v2 ? Id3v2TagOf(i) : "") << audio << TagOf(i);
  }
}

// The floor's reads of one file: the ID3v2 header and tag when asked, and
// the last 128 bytes.
bool ReadTags(int fd, bool id3v2) {
  struct stat info {};
  char tag[128];
  if (::fstat(fd, &info) != 0 || ::pread(fd, tag, sizeof tag, info.st_size - 128) != sizeof tag) {
    return false;
  }
  if (!id3v2) return true;
  unsigned char header[10];
  if (::pread(fd, header, sizeof header, 0) != sizeof header) return false;
  const std::size_t size = (std::size_t{header[6]} << 21) | (std::size_t{header[7]} << 14) |
                           (std::size_t{header[8]} << 7) | header[9];
  std::vector<char> body(size);
  return ::pread(fd, body.data(), size, sizeof header) == static_cast<ssize_t>(size);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int fileCount = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
  const bool id3v2 = argc > 3 && std::string(argv[3]) == "id3v2";
  // Canonical, so that both spell every path as the batch does (from getcwd).
  const fs::path base =
      fs::canonical(tb::bench::ScratchBase()) / ("tb_first_run_bench_" + std::to_string(getpid()));
  const fs::path folder = base / "music";
  std::unique_ptr<tb::RegistryStore> store =
      tb::posix::MakeFileRegistryStore((base / "config" / "registry.reg").string());
  WriteFirstRunSettings(*store, id3v2);

  std::unique_ptr<tb::FileSystem> files = tb::MakePlatformFileSystem();
  std::unique_ptr<tb::ShellIntegration> shell = tb::MakePlatformShellIntegration();

  // The names the rules make, worked out once from the tags, untimed.
  MakeFolder(folder, fileCount, id3v2);
  std::vector<std::string> newNames;
  std::map<std::string, std::string> newNameOf;
  {
    tb::TRegistryEnhanced registry(*store);
    registry.SetRootKey(tb::TRootKey::hkLocalMachine);
    tb::RunOptions options;
    tb::LoadRunOptions(registry, options);
    tb::RegistryWordLists lists(registry);
    const tb::NameContext context{options, *files, lists, folder.string() + "/"};
    for (int i = 0; i < fileCount; ++i) {
      newNames.push_back(tb::NormalizeFileName(NameOf(i), context));
      newNameOf[NameOf(i)] = newNames.back();
    }
  }

  const auto timeBatch = [&](std::vector<double>& times) {
    MakeFolder(folder, fileCount, id3v2);
    tb::HeadlessRenderer renderer;
    const Clock::time_point start = Clock::now();
    tb::RunProgram(renderer, *files, *store, *shell, {(folder / NameOf(0)).string()});
    times.push_back(Seconds(Clock::now() - start));
    return tb::bench::AllPresent(folder, newNames, "the batch");
  };
  // The same tag reads and renames in the directory's own order, from the
  // folder's handle; listing the folder is not timed.
  const auto timeFloor = [&](std::vector<double>& times) {
    MakeFolder(folder, fileCount, id3v2);
    std::vector<std::string> from;
    std::vector<std::string> to;
    for (const auto& entry : fs::directory_iterator(folder)) {
      from.push_back(entry.path().filename().string());
      to.push_back(newNameOf.at(from.back()));
    }
    const Clock::time_point start = Clock::now();
    tb::bench::SafeRenameFloor floor(folder);
    for (std::size_t i = 0; i < from.size(); ++i) {
      const int fd = ::openat(floor.Folder(), from[i].c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || !ReadTags(fd, id3v2)) {
        std::cerr << "the floor cannot read the tags of " << from[i] << "\n";
      }
      ::close(fd);
      floor.Rename(from[i].c_str(), to[i].c_str());
    }
    times.push_back(Seconds(Clock::now() - start));
    return tb::bench::AllPresent(folder, newNames, "the floor");
  };

  std::vector<double> batchTimes;
  std::vector<double> floorTimes;
  for (int run = 0; run < runs; ++run) {
    // Each goes first in every other run, so neither always meets the
    // other's leftovers.
    const bool batchFirst = run % 2 == 0;
    if (batchFirst && !timeBatch(batchTimes)) return 1;
    if (!timeFloor(floorTimes)) return 1;
    if (!batchFirst && !timeBatch(batchTimes)) return 1;
  }
  fs::current_path("/");
  store.reset();
  fs::remove_all(base);

  const double batch = Median(batchTimes);
  const double floor = Median(floorTimes);
  const double batchBest = *std::min_element(batchTimes.begin(), batchTimes.end());
  const double floorBest = *std::min_element(floorTimes.begin(), floorTimes.end());
  std::printf("files: %d in %s, runs: %d\n", fileCount, tb::bench::ScratchBase().c_str(), runs);
  std::printf("batch: median %8.2f ms (%7.0f files/s), best %8.2f ms\n", batch * 1e3,
              fileCount / batch, batchBest * 1e3);
  std::printf("floor: median %8.2f ms (%7.0f files/s), best %8.2f ms\n", floor * 1e3,
              fileCount / floor, floorBest * 1e3);
  std::printf("ratio batch/floor: median %.2f, best %.2f (target <= 1.50)\n", batch / floor,
              batchBest / floorBest);
  return 0;
}
