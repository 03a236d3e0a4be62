/*
 * Copies a live object by describing it as JSON, building that description into a separate set of
 * objects and handing those to the current World.
 */
#include "platform/engine/Instantiate.h"

#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"

namespace engine {

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  World& world = World::current();
  Json description = DescribeObject(original);
  description["name"] = original.name + "(Clone)";
  // Resolves references that leave the copied tree: an integer is looked up as an instance id in
  // the live world, anything else gives null.
  const auto outside = [&world](const Json& id) {
    return id.is_number_integer() ? world.FindByInstanceId(id.get<int>()) : nullptr;
  };
  BuiltScene copy = BuildScene(Json{{"objects", Json::array({description})}}, "copy of \"" + original.Path() + "\"",
                               outside);
  GameObject* root = copy.roots.front();
  // At the root the copy stands where the original stands; under a parent it keeps the
  // original's local placement.
  if (!parent) {
    // A local x of 1 under an unrotated, unscaled parent at x 5 becomes 6 here.
    root->transform.localPosition = original.transform.position();
    root->transform.localRotation = original.transform.rotation();
    root->transform.localScale = original.transform.lossyScale();
  }
  world.Adopt(std::move(copy.objects), copy.roots, parent);
  return root;
}

void Destroy(Object* target, float delay) { World::current().Destroy(target, delay); }

void DontDestroyOnLoad(GameObject* object) { World::current().DontDestroyOnLoad(object); }

}  // namespace engine
