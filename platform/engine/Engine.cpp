/*
 * Drives the game frame by frame and owns the world, scenes and services it runs on. The clock,
 * screen size, random seed and current-engine pointer are shared static state, which the
 * constructor sets up. Step advances the clock first, because the number of fixed steps depends on
 * the new game time.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;
// Numbers are not reused, so a service pointer cached per thread for an earlier engine cannot
// match a later one.
std::atomic<unsigned long long> enginesMade{0};
}

Engine::Engine(EngineOptions options)
    : engineOptions(std::move(options)),
      worldInstance(std::make_unique<World>()),
      sceneManager(engineOptions.contentFolder / "scenes"),
      serial(++enginesMade) {
  Time::state = Time::State{};
  Screen::current = Vector2(Canvas::referenceWidth, Canvas::referenceHeight);
  Random::Seed(engineOptions.seed);
  currentEngine = this;
}

Engine::~Engine() {
  // Components may still talk to services (physics, audio) while they are destroyed.
  worldInstance.reset();
  // A service ending may still ask for another; none is answered from what was kept.
  serial = 0;
  services.clear();
  // A newer engine may have replaced the pointer; it must then stay.
  if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() { return *currentEngine; }
bool Engine::exists() { return currentEngine != nullptr; }

PreferenceStore& Engine::preferences() {
  if (!preferenceStore) preferenceStore = std::make_unique<PreferenceStore>(engineOptions.dataFolder);
  return *preferenceStore;
}

void Engine::AddSystem(FrameSystem* system) { systems.push_back(system); }

void Engine::RemoveSystem(FrameSystem* system) { std::erase(systems, system); }

void Engine::AdvanceClock(float realSeconds) {
  Time::State& t = Time::state;
  ++t.frameCount;
  t.unscaledDeltaTime = realSeconds;
  t.realtime += realSeconds;
  // A long frame is cut before scaling, which bounds the fixed steps it can cause; the unscaled
  // values keep its full length.
  t.deltaTime = std::min(realSeconds, Time::maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  // The first frame seeds the average. After that, a previous 0.02 and a new 0.03 give 0.016 +
  // 0.006 = 0.022.
  t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;
}

void Engine::Step(float realSeconds) {
  if (finished) return;
  AdvanceClock(realSeconds);
  World& world = *worldInstance;
  for (FrameSystem* system : systems) system->BeginFrame();

  // Fixed steps catch up with game time; a step count keeps them free of drift.
  Time::State& t = Time::state;
  // With a step of 0.02 and game time at 0.05, the steps ending at 0.02 and 0.04 run and 0.06
  // waits for a later frame. The small tolerance keeps rounding from delaying a step that falls
  // exactly on the current time.
  while ((fixedSteps + 1) * static_cast<double>(Time::fixedDeltaTime) <= t.time + 1e-9) {
    ++fixedSteps;
    t.fixedTime = fixedSteps * static_cast<double>(Time::fixedDeltaTime);
    t.inFixedStep = true;
    world.RunPendingStarts();
    world.RunFixedUpdate();
    for (FrameSystem* system : systems) system->FixedStep(Time::fixedDeltaTime);
    t.inFixedStep = false;
  }

  // Needed again after the loop: a frame may have no fixed step, and a step may itself queue new
  // starts.
  world.RunPendingStarts();
  world.RunUpdate();
  world.scheduler().RunDue();
  world.RunLateUpdate();
  for (FrameSystem* system : systems) system->Render();
  world.ProcessDestroys();
  sceneManager.EndOfFrame(world);

  if (quitRequested) {
    world.SendApplicationQuit();
    finished = true;
  }
}

}  // namespace engine
