/*
 * Replaces the world's scene with one built from a named JSON file, at once or at the end of a
 * frame. Load requests only fill the single pending slot; EndOfFrame does the work, moving it from
 * Reading through Building to Ready before Activate swaps the scenes. A load with an operation
 * takes one stage per call, so it activates on the second call at the earliest.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/FileText.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

SceneManager::SceneManager(std::filesystem::path scenesFolder) : folder(std::move(scenesFolder)) {}

std::filesystem::path SceneManager::PathOf(const std::string& name) const { return folder / (name + ".json"); }

void SceneManager::LoadSceneNow(const std::string& name, World& world) {
  // The file is read and built before Activate runs, so a SceneLoadError leaves the current scene
  // untouched.
  Activate(world, name, LoadSceneFile(PathOf(name)));
}

void SceneManager::LoadScene(const std::string& name) {
  // Overwrites a request still waiting, so the last one made before EndOfFrame wins.
  pending.emplace();
  pending->name = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<AsyncOperation>();
  pending.emplace();
  pending->name = name;
  pending->operation = operation;
  return operation;
}

void SceneManager::Advance(Pending& load) {
  const std::filesystem::path file = PathOf(load.name);
  switch (load.stage) {
    case Stage::Reading: {
      std::optional<std::string> text = ReadFileText(file);
      if (!text) throw SceneLoadError({file.string() + ": cannot be read (no scene named \"" + load.name + "\")"});
      load.text = std::move(*text);
      load.stage = Stage::Building;
      if (load.operation) load.operation->progressValue = 0.45f;
      break;
    }
    case Stage::Building: {
      load.scene = BuildSceneFileText(file, std::move(load.text));
      load.text.clear();
      load.stage = Stage::Ready;
      if (load.operation) load.operation->progressValue = 0.9f;
      break;
    }
    case Stage::Ready:
      break;
  }
}

void SceneManager::EndOfFrame(World& world) {
  if (!pending) return;
  try {
    if (!pending->operation) {
      // An at-once load reads and builds everything in this frame.
      while (pending->stage != Stage::Ready) Advance(*pending);
    } else if (pending->stage != Stage::Ready) {
      Advance(*pending);
      // The frame that reaches readiness also activates when allowed.
      if (pending->stage != Stage::Ready) return;
    }
  } catch (const SceneLoadError&) {
    // Given up on: the current scene stays, and the next frame does not try again.
    pending.reset();
    throw;
  }
  // A held-back load stays pending at Ready with progress 0.9, and this check repeats each frame.
  if (pending->operation && !pending->operation->allowSceneActivation) return;
  const std::string name = pending->name;
  const std::shared_ptr<AsyncOperation> operation = pending->operation;
  BuiltScene scene = std::move(pending->scene.value());
  // Cleared before activating, so a load requested during Activate is kept for the next
  // EndOfFrame. The name, operation and scene must be taken out first.
  pending.reset();
  Activate(world, name, std::move(scene));
  if (operation) {
    operation->progressValue = 1.0f;
    operation->done = true;
  }
}

void SceneManager::Activate(World& world, const std::string& name, BuiltScene scene) {
  world.DestroyScene();
  activeName = name;
  world.Adopt(std::move(scene.objects), scene.roots);
}

}  // namespace engine
