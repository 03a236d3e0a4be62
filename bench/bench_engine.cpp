// Costs of the engine's hot paths: per-frame dispatch and scene loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/SceneFile.h"

namespace {

// Update does a single addition, so the time measured is mostly the cost of reaching it.
struct Spinner : engine::Component {
  float angle = 0.0f;
  void Update() override { angle += 0.01f; }
};

// Registered during static initialization, before any benchmark runs. The name must match the
// "type" written by SceneOf, and the field name its "angle" key.
const engine::Registration<Spinner> registration(
    "BenchSpinner", [](engine::TypeBuilder<Spinner>& type) { type.Field("angle", &Spinner::angle); });

engine::EngineOptions Options() {
  return engine::EngineOptions{.dataFolder = std::filesystem::temp_directory_path() / "fps-bench",
                               .contentFolder = FPS_CONTENT_DIR};
}

// One Update pass over N components; reported per component.
void UpdateDispatch(benchmark::State& state) {
  engine::Engine engine(Options());
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.world().CreateObject("spinner")->AddComponent<Spinner>();
  // Kept outside the timed loop so that first-frame work is not counted.
  engine.Step(1.0f / 60);  // runs every Start
  // Calls the Update pass alone rather than Step, which leaves the rest of a frame out of the
  // figure.
  for (auto _ : state) engine.world().RunUpdate();
  // Passes times components: 1,000 passes over 10,000 components count as 10 million items.
  state.SetItemsProcessed(state.iterations() * count);
  // Seconds per component, shown with an SI prefix (4.3n = 4.3 ns).
  state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(UpdateDispatch)->Arg(10'000);

// Lays the objects out in rows of 100 by integer division: object 250 stands at x 50, z 2, turned
// 250 degrees, with angle 125.
engine::Json SceneOf(int objects) {
  engine::Json list = engine::Json::array();
  for (int i = 0; i < objects; ++i) {
    list.push_back({{"id", i},
                    {"name", "Crate" + std::to_string(i)},
                    {"transform", {{"position", {i % 100, 0, i / 100}}, {"rotation", {0, i % 360, 0}}}},
                    {"components", {{{"type", "BenchSpinner"}, {"angle", i * 0.5}}}}});
  }
  return {{"objects", list}};
}

// Reading, parsing, building and waking a scene file of N objects.
void LoadSceneFile(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "fps-bench-content";
  std::filesystem::create_directories(folder / "scenes");
  {
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // engine loads it.
    std::ofstream(folder / "scenes" / "Big.json") << SceneOf(static_cast<int>(state.range(0))).dump();
  }
  engine::EngineOptions options = Options();
  // Must be set before the engine is built from these options, since "Big" lives in the temporary
  // folder.
  options.contentFolder = folder;
  engine::Engine engine(options);
  for (auto _ : state) engine.scenes().LoadSceneNow("Big", engine.world());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadSceneFile)->Arg(5'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
