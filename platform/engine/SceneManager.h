#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/SceneFile.h"

namespace engine {

class World;

// A scene loading in the background. Its progress stops at 0.9 while activation is held
// back; the scene replaces the current one at the end of the frame in which activation
// is allowed.
class AsyncOperation {
 public:
  float progress() const { return progressValue; }
  bool isDone() const { return done; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progressValue = 0.0f;
  bool done = false;
};

// Loads the scene files of the content folder by name ("MainMenu" is scenes/MainMenu.json).
class SceneManager {
 public:
  explicit SceneManager(std::filesystem::path scenesFolder);

  // Replaces the current scene now (start-up). Throws SceneLoadError.
  void LoadSceneNow(const std::string& name, World& world);
  // Replaces the current scene at the end of this frame.
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  const std::string& activeSceneName() const { return activeName; }
  std::filesystem::path PathOf(const std::string& name) const;

  // Point 7 of the frame: advances a background load and carries out a load that may
  // activate. Throws SceneLoadError when the scene file is unusable; the load is then given
  // up and the current scene stays.
  void EndOfFrame(World& world);

 private:
  // Stages of a background load, one a frame, so that progress is seen and the same on
  // every run.
  enum class Stage { Reading, Building, Ready };
  struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;  // empty for LoadScene
    Stage stage = Stage::Reading;
    std::string text;
    std::optional<BuiltScene> scene;
  };

  void Advance(Pending& pending);
  void Activate(World& world, const std::string& name, BuiltScene scene);

  std::filesystem::path folder;
  std::string activeName;
  std::optional<Pending> pending;
};

}  // namespace engine
