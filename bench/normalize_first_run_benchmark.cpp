#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "components/registry_enhanced.h"
#include "config/registry_word_lists.h"
#include "config/settings.h"
#include "platform/platform.h"
#include "rename/memory_word_lists.h"
#include "rename/normalize_file_name.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder on tmpfs when there is one, holding the settings store
// (through XDG_CONFIG_HOME, so the user's own settings stay untouched) and
// the files whose names are normalized.
class FirstRunSetting {
 public:
  FirstRunSetting() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    root_ = base / ("tb_bench_names_" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "music");
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    store_ = tb::MakePlatformRegistryStore();
    registry_ = std::make_unique<tb::TRegistryEnhanced>(*store_);
    registry_->SetRootKey(tb::TRootKey::hkLocalMachine);
    registry_->SetKey(tb::kSettingsKey);
    registry_->WriteValue("lowercaseWordlist", tb::Variant::String(tb::kFirstRunLowercaseWordlist));
    registry_->WriteValue("uppercaseWordlist", tb::Variant::String(tb::kFirstRunUppercaseWordlist));
    registry_->WriteValue("removeWordlist", tb::Variant::String(tb::kFirstRunRemoveWordlist));
    registry_->WriteValue("changeWordlist", tb::Variant::String(tb::kFirstRunChangeWordlist));
    lists_ = std::make_unique<tb::RegistryWordLists>(*registry_);
  }
  ~FirstRunSetting() { fs::remove_all(root_); }

  // Files of 4 KiB, every fourth with a tag, named as downloads come.
  std::vector<std::string> MakeFiles(int count) {
    const std::vector<std::string> shapes = {
        "the_cure-a_forest.MP3",
        "(the cure) a forest (live).mp3",
        "dj shadow - midnight.mp3",
        "rock%27n%27roll - live%20at%20the club.mp3",
    };
    std::string tag = "TAG" + std::string(125, ' ');
    tag.replace(3, 8, "a forest");
    tag.replace(33, 8, "the cure");
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      names.push_back(std::to_string(i) + " " + shapes[i % shapes.size()]);
      std::ofstream(root_ / "music" / names.back(), std::ios::binary)
          << std::string(4096, '\xFF') << (i % 4 == 0 ? tag : "");
    }
    return names;
  }

  std::string MusicDir() const { return (root_ / "music").string() + "/"; }
  tb::WordListSource& Lists() { return *lists_; }

 private:
  fs::path root_;
  std::unique_ptr<tb::RegistryStore> store_;
  std::unique_ptr<tb::TRegistryEnhanced> registry_;
  std::unique_ptr<tb::RegistryWordLists> lists_;
};

tb::RunOptions FirstRunOptions() {
  tb::RunOptions options;
  for (bool* flag :
       {&options.addspace, &options.moveThe, &options.lowercaseUnimportantWords,
        &options.uppercaseWords, &options.removeWords, &options.changeWords, &options.renameFromID3,
        &options.BatchID3Comment, &options.removeFirstBracket, &options.UpAfterSeparator}) {
    *flag = true;
  }
  return options;
}

void NormalizeAll(benchmark::State& state, FirstRunSetting& setting, tb::WordListSource& lists,
                  const tb::RunOptions& options) {
  const std::vector<std::string> names = setting.MakeFiles(256);
  auto files = tb::MakePlatformFileSystem();
  const tb::NameContext context{options, *files, lists, setting.MusicDir()};
  for (auto _ : state) {
    for (const std::string& name : names) {
      benchmark::DoNotOptimize(tb::NormalizeFileName(name, context));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

// The first-run options: each name reads its file's tag and the four word
// lists from the settings store, as a run does.
void NormalizeFirstRunOptions(benchmark::State& state) {
  FirstRunSetting setting;
  NormalizeAll(state, setting, setting.Lists(), FirstRunOptions());
}
// Judged by the median of repeated runs, which a busy machine disturbs least.
BENCHMARK(NormalizeFirstRunOptions)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Pure naming: the same rules with the lists held in memory and no tag
// read, so neither the store nor the file system takes a share.
void NormalizeFirstRunOptionsListsInMemory(benchmark::State& state) {
  FirstRunSetting setting;
  tb::MemoryWordLists lists{{"lowercaseWordlist", tb::kFirstRunLowercaseWordlist},
                            {"uppercaseWordlist", tb::kFirstRunUppercaseWordlist},
                            {"removeWordlist", tb::kFirstRunRemoveWordlist},
                            {"changeWordlist", tb::kFirstRunChangeWordlist}};
  tb::RunOptions options = FirstRunOptions();
  options.renameFromID3 = false;
  NormalizeAll(state, setting, lists, options);
}
BENCHMARK(NormalizeFirstRunOptionsListsInMemory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
