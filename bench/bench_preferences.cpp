// Cost of one committed preference write and of one read, on a store file in a
// fresh folder under the temporary directory (set TMPDIR to measure another disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/engine/PreferenceStore.h"

namespace {

// A fresh folder for the benchmark's store, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    path = pattern;
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path path;
};

void BM_SetInt(benchmark::State& state) {
  TempFolder folder;
  // As on every launch but the first, the store file already exists.
  engine::PreferenceStore(folder.path).SetInt("cash", 0);
  engine::PreferenceStore store(folder.path);
  int32_t cash = 0;
  for (auto _ : state) store.SetInt("cash", ++cash);
}
BENCHMARK(BM_SetInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_GetIntExistingKey(benchmark::State& state) {
  TempFolder folder;
  engine::PreferenceStore store(folder.path);
  store.SetInt("cash", 1500);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("cash"));
}
BENCHMARK(BM_GetIntExistingKey)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
