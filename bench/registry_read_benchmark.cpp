// How much a settings read costs on the Linux store: a read of an unchanged
// file against a full parse of it, which every read would pay without the
// change check. The word-list rules read four lists per file renamed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "components/registry_enhanced.h"
#include "config/settings.h"
#include "forms/application.h"
#include "forms/headless_renderer.h"
#include "platform/platform.h"
#include "platform/posix/reg_file_store.h"
#include "registry/reg_text.h"

namespace {

namespace fs = std::filesystem;

class NoQuestions : public tb::HeadlessRenderer {
 public:
  bool ShowMessageBox(tb::MessageKind, const std::string&, const std::string&) override {
    return true;  // Yes to the first-run values
  }
};

// A store file holding the first-run values.
fs::path FirstRunStore() {
  const fs::path path =
      fs::temp_directory_path() / ("tb-reg-bench-" + std::to_string(getpid())) / "registry.reg";
  fs::remove_all(path.parent_path());
  auto store = tb::posix::MakeFileRegistryStore(path);
  tb::TRegistryEnhanced registry(*store);
  registry.SetRootKey(tb::TRootKey::hkLocalMachine);
  NoQuestions renderer;
  tb::TApplication application(renderer);
  tb::OfferDefaults(registry, *tb::MakePlatformShellIntegration(), application);
  return path;
}

void BM_ReadListFromUnchangedFile(benchmark::State& state) {
  const fs::path path = FirstRunStore();
  auto store = tb::posix::MakeFileRegistryStore(path);
  tb::TRegistryEnhanced registry(*store);
  registry.SetRootKey(tb::TRootKey::hkLocalMachine);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tb::ReadSettingsText(registry, "changeWordlist"));
  }
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_ReadListFromUnchangedFile);

void BM_ParseWholeFile(benchmark::State& state) {
  const fs::path path = FirstRunStore();
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  for (auto _ : state) benchmark::DoNotOptimize(tb::ParseRegText(bytes.str()));
  fs::remove_all(path.parent_path());
}
BENCHMARK(BM_ParseWholeFile);

}  // namespace

BENCHMARK_MAIN();
