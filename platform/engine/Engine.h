#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameSystem.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"

namespace engine {

class PreferenceStore;

struct EngineOptions {
  std::filesystem::path dataFolder;     // preference store and save files
  std::filesystem::path contentFolder;  // scenes/ and the rest of the shipped content
  bool headless = true;
  unsigned seed = 0;
};

// The runtime's root: the world, the scene manager, the preference store and the
// frame loop. One exists at a time; Engine::current() reaches it.
//
// One frame, in this order:
//  1. input (frame systems' BeginFrame)
//  2. zero or more fixed steps: every FixedUpdate, then each system's FixedStep
//     (physics and its trigger reports)
//  3. every Update
//  4. timed sequences and repeated calls that are due
//  5. every LateUpdate
//  6. render
//  7. deferred destruction, then a scene load whose activation was allowed
class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  const EngineOptions& options() const { return engineOptions; }
  World& world() { return *worldInstance; }
  SceneManager& scenes() { return sceneManager; }
  PreferenceStore& preferences();

  void AddSystem(FrameSystem* system);
  void RemoveSystem(FrameSystem* system);

  // A runtime part made on first use and kept until the engine ends, after the world:
  // e.g. `engine.Service<physics::PhysicsWorld>()`. T is built from the Engine and is a
  // FrameSystem, driven by the frame loop from then on.
  template <class T>
  T& Service() {
    // Asked for on every physics query, crowd agent and input read: the last answer is kept,
    // per type and thread, for this engine while its services live.
    thread_local Found<T> last;
    if (last.engine == serial && serial != 0) return *last.service;
    T& found = FindOrMake<T>();
    last = Found<T>{serial, &found};
    return found;
  }

  // The runtime part of type T if one has been made, else nullptr; makes none.
  template <class T>
  T* FindService() const {
    for (const auto& service : services) {
      if (auto* typed = dynamic_cast<T*>(service.get())) return typed;
    }
    return nullptr;
  }

  // Runs one frame that took `realSeconds` of real time.
  void Step(float realSeconds);

  // Asks the application to end at the end of this frame: every OnApplicationQuit runs, then
  // the loop stops.
  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  bool Finished() const { return finished; }

 private:
  template <class T>
  struct Found {
    unsigned long long engine = 0;
    T* service = nullptr;
  };

  template <class T>
  T& FindOrMake() {
    for (auto& service : services) {
      if (auto* typed = dynamic_cast<T*>(service.get())) return *typed;
    }
    auto owned = std::make_unique<T>(*this);
    T& service = *owned;
    services.push_back(std::move(owned));
    AddSystem(&service);
    return service;
  }

  void AdvanceClock(float realSeconds);

  EngineOptions engineOptions;
  std::unique_ptr<World> worldInstance;
  SceneManager sceneManager;
  std::unique_ptr<PreferenceStore> preferenceStore;
  std::vector<FrameSystem*> systems;
  std::vector<std::unique_ptr<FrameSystem>> services;
  long long fixedSteps = 0;
  bool quitRequested = false;
  bool finished = false;
  // This engine's number among those made in the process (from 1); 0 once its services go.
  unsigned long long serial;
};

}  // namespace engine
