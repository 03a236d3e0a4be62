/*
 * Puts a template object in a dying object's place: one found beneath the dying object is detached
 * and used itself, another is instantiated, and either is then posed and activated.
 */
#include "platform/fps/StandIn.h"

#include "platform/engine/Instantiate.h"

namespace fps {
namespace {

bool IsUnder(const engine::GameObject& object, const engine::GameObject& ancestor) {
  for (const engine::GameObject* o = object.parent(); o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

}  // namespace

engine::GameObject& SpawnStandIn(engine::GameObject& standIn, const engine::GameObject& dying) {
  engine::GameObject* spawned = &standIn;
  if (IsUnder(standIn, dying)) {
    // Read before the detach, because the scale contributed by the parents goes with them.
    const engine::Vector3 scale = standIn.transform.lossyScale();
    standIn.SetParent(nullptr);
    standIn.transform.localScale = scale;
  } else {
    spawned = engine::Instantiate(standIn);
  }
  spawned->transform.SetPosition(dying.transform.position());
  spawned->transform.SetRotation(dying.transform.rotation());
  spawned->SetActive(true);
  return *spawned;
}

}  // namespace fps
