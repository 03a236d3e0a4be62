// Cost of a frame of the real renderer at 1280 × 720 (under Xvfb and Mesa's software renderer
// where there is no display): the main menu, and a campaign-like level of 2,000 objects with a
// HUD. Each frame is split into the game's own work (walking the scene, batching, text layout),
// handing buffers and draw calls to the driver, waiting for the GPU (glFinish) and showing the
// frame. `--screenshots DIR` also writes the last frame of each scene there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#ifdef FPS_HAS_FRONTEND
#include <chrono>
#include <random>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ModelLibrary.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/VirtualDisplay.h"
#include "bench/campaign_levels.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Clock = std::chrono::steady_clock;

// Empty unless main finds --screenshots with a folder after it. WriteScreenshot takes the empty
// path as the sign to do nothing.
std::filesystem::path screenshotFolder;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// CPU time used so far by this thread, or by the whole process (the driver's threads too).
double CpuMilliseconds(clockid_t clock) {
  // The two fields are joined into one figure: 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
  // Callers use only the difference between two readings of the same clock.
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// A fresh engine on a throw-away data folder, with a window and no vsync.
struct Stage {
  Stage()
      : data(MakeDataFolder()), engine(engine::EngineOptions{.dataFolder = data, .contentFolder = FPS_CONTENT_DIR}) {
    // Both members are set in the body because the front end is reached through the engine, which
    // must be built first.
    frontEnd = &engine.Service<render::FrontEnd>();
    open = frontEnd->Open("bench_render", 1280, 720, false);
  }
  ~Stage() { std::filesystem::remove_all(data); }

  static std::filesystem::path MakeDataFolder() {
    // A writable array rather than a pointer to a literal, since mkdtemp replaces the X's in
    // place. It returns a pointer into this local array, and the conversion to a path copies the
    // characters before the array goes away.
    char pattern[] = "/tmp/fps-bench-render-XXXXXX";
    return mkdtemp(pattern);
  }

  // Must stay declared before the engine: members are initialised in declaration order, and the
  // engine's options take this path.
  std::filesystem::path data;
  engine::Engine engine;
  render::FrontEnd* frontEnd = nullptr;
  // Whether the window came up. Each benchmark checks it before touching the renderer and skips
  // with an error otherwise.
  bool open = false;
};

engine::GameObject* Widget(engine::World& world, engine::GameObject* parent, const char* name, Vector2 position,
                           Vector2 size) {
  engine::GameObject* object = world.CreateObject(name, parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  // Anchors and pivot all sit at the parent's zero corner, so the position is a plain offset from
  // that corner and sizeDelta is the widget's full size.
  rect->anchorMin = rect->anchorMax = rect->pivot = Vector2(0.0f);
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return object;
}

void AddText(engine::World& world, engine::GameObject* parent, const char* name, Vector2 position, Vector2 size,
             const char* text, int fontSize) {
  auto* label = Widget(world, parent, name, position, size)->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
}

// A HUD like a level's: health bar, cash and kill counts, crosshair, on-screen buttons.
void BuildHud(engine::World& world) {
  engine::GameObject* canvas = world.CreateObject("Hud");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* bar = Widget(world, canvas, "Health", {40, 30}, {320, 28});
  bar->AddComponent<engine::Image>()->color = engine::Color{0.1f, 0.1f, 0.1f, 0.8f};
  // Not made with Widget, because the fill must stretch with its bar: anchors from 0 to 1 with a
  // zero sizeDelta cover the whole parent, and the slider then drives this rectangle.
  engine::GameObject* fill = world.CreateObject("Fill", bar);
  auto* fillRect = fill->AddComponent<engine::RectTransform>();
  fillRect->anchorMin = Vector2(0.0f);
  fillRect->anchorMax = Vector2(1.0f);
  fillRect->sizeDelta = Vector2(0.0f);
  fill->AddComponent<engine::Image>()->color = engine::Color{0.8f, 0.15f, 0.1f, 1.0f};
  auto* slider = bar->AddComponent<engine::Slider>();
  slider->fillRect = fillRect;
  // The maximum goes in before the value, so 120 is set against a range that already reaches 150,
  // which is four fifths of it.
  slider->SetMaxValue(150);
  slider->SetValue(120);
  AddText(world, canvas, "Cash", {40, 70}, {300, 40}, "CASH 1250", 30);
  AddText(world, canvas, "Kills", {940, 30}, {300, 40}, "ENEMIES 3 / 12", 30);
  AddText(world, canvas, "Ammo", {1000, 640}, {240, 50}, "30 / 120", 36);
  Widget(world, canvas, "Crosshair", {610, 330}, {60, 60})->AddComponent<engine::Image>()->sprite = "crosshair";
  const char* icons[] = {"icon_fire", "icon_reload", "icon_jump", "icon_grenade", "icon_aim", "icon_pause"};
  for (int i = 0; i < 6; ++i) {
    // Three columns stepping 110 down in x and two rows stepping 110 up in y. Button 4 (icon_aim)
    // has column 1 and row 1, so it lands at 1050, 530. The bracketed i / 3 has to stay an integer
    // division to give whole rows.
    engine::GameObject* button =
        Widget(world, canvas, icons[i], {1160.0f - (i % 3) * 110.0f, 420.0f + (i / 3) * 110.0f}, {96, 96});
    button->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0.35f};
    // Centred in the 96-unit button: 18 + 60 + 18 = 96.
    Widget(world, button, "Icon", {18, 18}, {60, 60})->AddComponent<engine::Image>()->sprite = icons[i];
  }
  engine::GameObject* stick = Widget(world, canvas, "Stick", {60, 460}, {200, 200});
  stick->AddComponent<engine::Image>()->sprite = "ring";
}

// 2,000 objects over 400 × 400 m of ground, the kinds a level holds, seen by a player at
// head height with fog from 60 to 320 m.
void BuildCampaignLevel(engine::World& world, int objects) {
  engine::GameObject* eye = world.CreateObject("Player");
  eye->tag = "MainCamera";
  // Close to one edge of the ground and looking inwards along z, so most of the props lie ahead of
  // the camera.
  eye->transform.localPosition = Vector3(0, 1.7f, -190);
  eye->transform.SetLocalEulerAngles(Vector3(5, 10, 0));
  eye->AddComponent<engine::Camera>()->farClipPlane = 400;
  engine::GameObject* sun = world.CreateObject("Sun");
  sun->transform.SetLocalEulerAngles(Vector3(50, -30, 0));
  sun->AddComponent<engine::Light>();
  auto* look = world.CreateObject("Look")->AddComponent<engine::RenderSettings>();
  // The fog is complete at 320 m, short of the 400 m far plane, so props have faded out before the
  // plane cuts them.
  look->fogStart = 60;
  look->fogEnd = 320;
  look->fogColor = engine::Color{0.82f, 0.76f, 0.62f, 1};
  engine::GameObject* ground = world.CreateObject("Ground");
  // The 400 m of ground rest on a plane mesh 10 m a side. Props are placed up to 195 m from the
  // centre, which keeps their origins on it.
  ground->transform.localScale = Vector3(40, 1, 40);
  auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
  groundRenderer->mesh = engine::ModelLibrary::current().Find("plane");
  groundRenderer->color = engine::Color{0.76f, 0.66f, 0.48f, 1};

  // Sixteen entries with the crate listed twice, so one prop in eight is a crate. Sixteen kinds
  // and three colours share no factor, so the pairings repeat only after 48 props.
  const char* kinds[] = {
      "crate",    "crate",           "rock", "palm",   "tree",     "building", "soldier", "barrel", "truck",
      "computer", "security_camera", "box",  "sphere", "cylinder", "capsule",  "gun_2"};
  const engine::Color colors[] = {{0.6f, 0.55f, 0.4f, 1}, {0.45f, 0.5f, 0.35f, 1}, {0.7f, 0.7f, 0.72f, 1}};
  // A fixed seed, so the same program lays out the same level at every run and its figures can be
  // compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-195.0f, 195.0f), turn(0.0f, 360.0f);
  // One less than asked for, because the ground counts as an object: 2,000 means 1,999 props and
  // the ground. The HUD comes on top of that.
  for (int i = 0; i < objects - 1; ++i) {
    engine::GameObject* object = world.CreateObject("Prop");
    object->transform.localPosition = Vector3(spread(random), 0, spread(random));
    object->transform.SetLocalEulerAngles(Vector3(0, turn(random), 0));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::ModelLibrary::current().Find(kinds[i % std::size(kinds)]);
    renderer->color = colors[i % std::size(colors)];
  }
  BuildHud(world);
}

void WriteScreenshot(render::FrontEnd& frontEnd, const engine::World& world, const char* name) {
  // The capture has to be requested before the frame it applies to, so an extra frame is drawn
  // here. Callers therefore read the renderer's stats first.
  if (screenshotFolder.empty()) return;
  frontEnd.CaptureNextFrame();
  frontEnd.Draw(world);
  frontEnd.Screenshot(screenshotFolder / (std::string(name) + ".png"));
}

// Frames drawn one after another; the counters are milliseconds per frame.
void MeasureFrames(benchmark::State& state, Stage& stage, const char* name) {
  // The world is drawn but not stepped, so every iteration renders the same still scene and the
  // game's simulation stays out of the figures. The stage's window must be open.
  render::FrontEnd& frontEnd = *stage.frontEnd;
  render::Renderer& renderer = *frontEnd.renderer();
  render::Window& window = *frontEnd.window();
  const engine::World& world = stage.engine.world();
  double collect = 0, submit = 0, finish = 0, swap = 0;
  const double threadStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
  const double processStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) {
    const engine::Vector2 size = window.drawableSize();
    renderer.Draw(world, static_cast<int>(size.x), static_cast<int>(size.y));
    const auto drawn = Clock::now();
    // Waits for the GPU before the swap, so that rendering time shows up in gpu_wait_ms instead of
    // being hidden in swap_ms.
    renderer.Finish();
    const auto finished = Clock::now();
    window.SwapBuffers();
    swap += Milliseconds(finished, Clock::now());
    finish += Milliseconds(drawn, finished);
    // The stats describe the frame just drawn, so they are added up inside the loop.
    collect += renderer.stats().collectMilliseconds;
    submit += renderer.stats().submitMilliseconds;
  }
  const double threadCpu = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
  const double processCpu = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
  const auto perFrame = [&](double total) {
    // Divided by hand, as a plain counter is reported as it stands: 500 ms over 250 iterations
    // gives 2 ms a frame.
    return benchmark::Counter(total / static_cast<double>(state.iterations()));
  };
  state.counters["main_cpu_ms"] = perFrame(threadCpu);
  // Covers all threads, so it can exceed the wall time of a frame. What it has over main_cpu_ms is
  // work done on other threads, such as a software rasteriser's.
  state.counters["all_cpu_ms"] = perFrame(processCpu);
  state.counters["game_ms"] = perFrame(collect);
  state.counters["submit_ms"] = perFrame(submit);
  state.counters["gpu_wait_ms"] = perFrame(finish);
  state.counters["swap_ms"] = perFrame(swap);
  // A rate counter is divided by the elapsed time, which UseRealTime makes the wall time.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // From here on the counts are those of the last frame, not averages, which is enough for a still
  // scene.
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["instances"] = renderer.stats().instances;
  state.counters["triangles"] = renderer.stats().triangles;
  state.counters["culled_objects"] = renderer.stats().culledRenderers;
  state.counters["culled_small"] = renderer.stats().culledSmall;
  state.counters["ui_triangles"] = renderer.stats().uiTriangles;
  WriteScreenshot(frontEnd, world, name);
}

void MainMenuFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.open) {
    state.SkipWithError("no window");
    return;
  }
  stage.engine.scenes().LoadSceneNow("MainMenu", stage.engine.world());
  // Two frames run before the measurement, so the work of the scene's first frames stays out of
  // it.
  stage.engine.Step(1.0f / 60);
  stage.engine.Step(1.0f / 60);
  MeasureFrames(state, stage, "main_menu");
}
// Wall time, because waiting for the GPU and the swap would hardly count in this thread's CPU
// time.
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The City campaign's scene as shipped, from its player's eyes.
void Map2Frame(benchmark::State& state) {
  Stage stage;
  if (!stage.open) {
    state.SkipWithError("no window");
    return;
  }
  stage.engine.scenes().LoadSceneNow("Map2", stage.engine.world());
  stage.engine.Step(1.0f / 60);
  stage.engine.Step(1.0f / 60);
  MeasureFrames(state, stage, "map2");
}
BENCHMARK(Map2Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heaviest campaign level in full combat, played and drawn frame after frame: the game's
// headless frame (physics, soldiers, weapons, missions, HUD), the renderer's own work and the
// driver's (draw calls, llvmpipe's rasterising, which the swap waits for).
void HeaviestLevelInCombatFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.open) {
    state.SkipWithError("no window");
    return;
  }
  // Finding the level loads both campaign scenes and ends on the main menu, so Start has to load
  // the chosen one again.
  const bench_levels::Level level = bench_levels::HeaviestLevel(stage.engine);
  if (!level.found()) {
    state.SkipWithError("no campaign level holds anything");
    return;
  }
  bench_levels::Start(stage.engine, level);
  // Made after Start, since it looks up the soldiers and weapon racks of the loaded level and
  // keeps pointers to the racks. Declared after the stage, it is destroyed first and releases the
  // trigger while the engine still exists.
  bench_levels::Fight fight(stage.engine);
  // Two seconds of fighting at 60 frames a second before anything is timed.
  for (int i = 0; i < 120; ++i) fight.Frame();
  // Drawn here rather than at the frame's render point, to time the two apart.
  render::FrontEnd& frontEnd = *stage.frontEnd;
  // Without this, fight.Frame() would draw as well, and the drawing would be counted in game_ms
  // and done twice per iteration.
  stage.engine.RemoveSystem(&frontEnd);
  double game = 0, collect = 0, submit = 0, rest = 0;
  const double processStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) {
    const auto start = Clock::now();
    fight.Frame();
    const auto played = Clock::now();
    frontEnd.Draw(stage.engine.world());
    const auto shown = Clock::now();
    game += Milliseconds(start, played);
    const render::FrameStats& stats = frontEnd.renderer()->stats();
    collect += stats.collectMilliseconds;
    submit += stats.submitMilliseconds;
    // What is left of the draw once the renderer's own two parts are taken out: a 10 ms draw with
    // 2 ms collecting and 3 ms submitting leaves 5 ms for the GPU and the swap.
    rest += Milliseconds(played, shown) - stats.collectMilliseconds - stats.submitMilliseconds;
  }
  const double processCpu = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
  const auto perFrame = [&](double total) {
    return benchmark::Counter(total / static_cast<double>(state.iterations()));
  };
  state.SetLabel(level.name());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["game_ms"] = perFrame(game);
  state.counters["collect_ms"] = perFrame(collect);
  state.counters["submit_ms"] = perFrame(submit);
  state.counters["gpu_swap_ms"] = perFrame(rest);
  state.counters["all_cpu_ms"] = perFrame(processCpu);
  const render::FrameStats& stats = frontEnd.renderer()->stats();
  // Counts of the last frame only. In a moving fight they vary from frame to frame, unlike the
  // averaged times above.
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  state.counters["ui_triangles"] = stats.uiTriangles;
  WriteScreenshot(frontEnd, stage.engine.world(), "heaviest_level_combat");
}
BENCHMARK(HeaviestLevelInCombatFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Every campaign level from its start point, a second of frames each, its soldiers going about
// their business: the slowest level's frame (its name the label) and the average over all.
void SlowestLevelFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.open) {
    state.SkipWithError("no window");
    return;
  }
  const std::vector<bench_levels::Level> levels = bench_levels::Levels(stage.engine);
  if (levels.empty()) {
    state.SkipWithError("no campaign level holds anything");
    return;
  }
  double slowest = 0, total = 0;
  std::string slowestName;
  render::FrameStats slowestStats;
  for (auto _ : state) {
    for (const bench_levels::Level& level : levels) {
      // Loading the scene and turning the objective pages happen before the clock is read, so only
      // the 60 steps count.
      bench_levels::Start(stage.engine, level);
      const auto start = Clock::now();
      // The front end is still one of the engine's systems here, so each step draws its frame too.
      for (int frame = 0; frame < 60; ++frame) stage.engine.Step(1.0f / 60);
      const double perFrame = Milliseconds(start, Clock::now()) / 60.0;
      total += perFrame;
      if (perFrame > slowest) {
        slowest = perFrame;
        slowestName = level.name();
        // A copy taken before the screenshot draws another frame and before later levels overwrite
        // the renderer's stats.
        slowestStats = stage.frontEnd->renderer()->stats();
        // Each new slowest level writes over the same file, so the picture left at the end is that
        // of the slowest.
        WriteScreenshot(*stage.frontEnd, stage.engine.world(), "slowest_level");
      }
    }
    // Manual time is in seconds: a slowest frame of 25 ms is reported as 0.025. The benchmark's
    // time is thus one frame, not the whole tour of the levels.
    state.SetIterationTime(slowest / 1e3);
  }
  state.SetLabel("slowest: " + slowestName);
  state.counters["slowest_fps"] = 1e3 / slowest;
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["mean_ms"] = total / static_cast<double>(levels.size());
  state.counters["slowest_submit_ms"] = slowestStats.submitMilliseconds;
  state.counters["slowest_draw_calls"] = slowestStats.drawCalls;
  state.counters["slowest_triangles"] = slowestStats.triangles;
  state.counters["slowest_instances"] = slowestStats.instances;
}
// The single iteration matters: mean_ms divides the total by the number of levels alone, so a
// second pass would double it.
BENCHMARK(SlowestLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void CampaignFrame2000Objects(benchmark::State& state) {
  Stage stage;
  if (!stage.open) {
    state.SkipWithError("no window");
    return;
  }
  BuildCampaignLevel(stage.engine.world(), 2000);
  stage.engine.Step(1.0f / 60);
  MeasureFrames(state, stage, "campaign_2000");
}
BENCHMARK(CampaignFrame2000Objects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The command line without --screenshots and its folder, which are this program's own. The
  // program name stays first, as Initialize expects.
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    // With no folder after it, the option is not taken here and is passed on like any other
    // argument.
    if (std::strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) {
      screenshotFolder = argv[++i];
      std::filesystem::create_directories(screenshotFolder);
    } else {
      arguments.push_back(argv[i]);
    }
  }
  // Lives until the end of main, so the display outlasts every window the benchmarks open on it.
  const render::VirtualDisplay display;
  if (!display.available()) {
    std::printf("bench_render skipped: %s\n", display.whyUnavailable().c_str());
    // A machine without a display counts as skipped, not failed, hence the zero exit code.
    return 0;
  }
  int count = static_cast<int>(arguments.size());
  // Takes the count by pointer because it removes the flags it recognises from the list.
  benchmark::Initialize(&count, arguments.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#else

// Keeps the program building without the front end. It exits with zero, so a script that runs all
// the benchmarks carries on.
int main() {
  std::printf("bench_render skipped: built without the front end (FPS_FRONTEND, SDL2 and the GL headers)\n");
  return 0;
}

#endif
