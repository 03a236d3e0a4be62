// Navigation on the City scene as it stands: building its mesh, a path query across it, and
// the whole level load (scene, navigation, first frame) a player waits for.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavTileBake.h"
#include "platform/nav/NavTileCache.h"
#include "platform/nav/NavWorld.h"

namespace {

const std::filesystem::path data = std::filesystem::temp_directory_path() / "fps-bench-nav";

engine::EngineOptions Options() { return {.dataFolder = data, .contentFolder = FPS_CONTENT_DIR}; }

constexpr std::uint32_t walkedLayers = ~((1u << 2) | (1u << 8) | (1u << 10) | (1u << 13));

void CityNavMeshBuild(benchmark::State& state) {
  engine::Engine engine(Options());
  engine.scenes().LoadSceneNow("Map2", engine.world());
  int polygons = 0;
  for (auto _ : state) {
    // Every tile built anew, as at the first load of a scene without a bake in a process.
    nav::NavTileBake::Shared().Clear();
    nav::NavTileCache::Shared().Clear();
    const nav::NavGeometry geometry = nav::CollectStaticGeometry(engine.world(), walkedLayers);
    const auto mesh = nav::NavMesh::Build(geometry, nav::BuildSettings{});
    polygons = mesh ? mesh->polygonCount() : 0;
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(CityNavMeshBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void CityPathQuery(benchmark::State& state) {
  engine::Engine engine(Options());
  engine.scenes().LoadSceneNow("Map2", engine.world());
  auto mesh = nav::NavMesh::Build(nav::CollectStaticGeometry(engine.world(), walkedLayers), nav::BuildSettings{});
  std::vector<engine::Vector3> corners;
  // From the south-west corner of the streets to the north-east one, round the blocks.
  const engine::Vector3 from(-60.0f, 0.0f, -60.0f), to(60.0f, 0.0f, 60.0f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh->FindPath(from, to, corners));
  }
  state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(CityPathQuery)->Unit(benchmark::kMicrosecond);

void CityLevelLoad(benchmark::State& state) {
  for (auto _ : state) {
    // The first load of the scene in a process: no navigation tile built before, the shipped
    // bake of its levels' tiles read.
    nav::NavTileCache::Shared().Clear();
    {
      engine::Engine engine(Options());
      engine.scenes().LoadSceneNow("Map2", engine.world());
      engine.Step(1.0f / 60);
      state.PauseTiming();
      if (!nav::NavWorld::Get().mesh()) state.SkipWithError("no navigation mesh");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(CityLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
