#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

// A scene file that cannot be used. Every problem names the file, the object and the field.
class SceneLoadError : public std::runtime_error {
 public:
  explicit SceneLoadError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problemList; }

 private:
  std::vector<std::string> problemList;
};

// Objects built from a scene description but not yet part of the world: no component has
// been woken, so throwing them away has no effect on the game.
struct BuiltScene {
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<GameObject*> roots;
};

// Resolves ids that the description itself does not define (Instantiate: references from a
// template copy to objects of the live scene).
using OutsideObjects = std::function<GameObject*(const Json& id)>;

// Builds a scene description:
//   {"objects": [{"id", "name", "tag", "layer", "active", "transform": {"position", "rotation",
//    "scale"}, "components": [{"type": "T", "enabled": true, "field": value, ...}],
//    "children": [...]}, ...]}
// Rotations are Euler angles in degrees. An entry may instead place a prefab, a file of
// `prefabFolder` holding one root object:
//   {"prefab": "soldier", "id": "s1", "transform": {...},
//    "overrides": {"<id inside the prefab>": {"<Component>": {"field": value}, "active": false}},
//    "children": [...]}
// Ids inside a prefab are its own, per instance; the placing file reaches them as
// "s1/<inner id>". Throws SceneLoadError listing every problem found.
BuiltScene BuildScene(const Json& description, const std::string& label, const OutsideObjects& outside = {},
                      const std::filesystem::path& prefabFolder = {});

// The prefabs of the content folder that holds this scene file (content/scenes/X.json:
// content/prefabs).
std::filesystem::path PrefabFolderFor(const std::filesystem::path& sceneFile);

// Parses the text read from a scene file (comments allowed; the parse of text the file held
// last time is kept), then builds it with its content's prefabs.
BuiltScene BuildSceneFileText(const std::filesystem::path& file, std::string text);

// Reads a scene file and builds it as BuildSceneFileText does.
BuiltScene LoadSceneFile(const std::filesystem::path& file);

// Writes an object, its components and its children in the same format, with instance ids
// as ids; references to objects outside it are written as their instance ids too.
Json DescribeObject(const GameObject& object);

}  // namespace engine
