/*
 * Checks that objects in a campaign scene carry the components, layer and parent that the game's
 * rules rely on for their tag. For each object a list of missing things is built, and each entry
 * becomes a problem tied to the object and its level. Path walkers and their colliders are checked
 * by their components whatever their tag, because hits and blasts reach them that way.
 */
#include "app/CampaignChecks.h"
#include "game/missions/CameraDetectionHandler.h"
#include "game/missions/CameraHandler.h"
#include "game/missions/CashPickup.h"
#include "game/missions/ComputerHandler.h"
#include "game/missions/EnemyAi.h"
#include "game/missions/MineHandler.h"
#include "game/missions/TruckHandler.h"
#include "platform/engine/Animator.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/Layers.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace {

template <class T>
bool Has(const engine::GameObject& object) {
  // Looks on the object itself; rules that accept a component on a parent use GetComponentInParent
  // instead.
  return object.GetComponent<T>() != nullptr;
}

// What the rules of the mission triggers, the mission objects and the kill and hit rules call
// on an object of this tag (or on the soldier a hit collider belongs to), and is missing.
std::vector<std::string> MissingFor(const engine::GameObject& object) {
  std::vector<std::string> missing;
  // Adds to the list and goes on, so one object can report several problems: a mine to defuse with
  // neither handler nor sphere collider gives two.
  const auto need = [&](bool present, const std::string& what) {
    if (!present) missing.push_back(what);
  };
  const std::string tagged = "tagged \"" + object.tag + "\" but ";
  // The messages below write this layer as 13, so they must change along with the constant.
  const bool characterLayer = object.layer == fps::npcLayer;
  if (object.CompareTag("Cash")) need(Has<CashPickup>(object), tagged + "has no CashPickup, which collecting it calls");
  if (object.CompareTag("CameraTrigger")) {
    need(Has<CameraDetectionHandler>(object), tagged + "has no CameraDetectionHandler, which the alarm calls");
  }
  if (object.CompareTag("DeactivateMine")) {
    need(Has<MineHandler>(object), tagged + "has no MineHandler, which defusing calls");
    need(Has<physics::SphereCollider>(object), tagged + "has no SphereCollider, which defusing switches off");
  }
  if (object.CompareTag("Computer"))
    need(Has<ComputerHandler>(object), tagged + "has no ComputerHandler, which disabling calls");
  if (object.CompareTag("Prisoner")) {
    need(Has<engine::Animator>(object), tagged + "has no Animator, which the rescue plays \"Running\" on");
    need(Has<path::PathFollower>(object), tagged + "has no PathFollower, which the rescue sends him off along");
  }
  for (const char* tag : {"DeactivateMine", "MineBlast", "Computer", "SuicideBomber"}) {
    if (object.CompareTag(tag))
      need(object.parent() != nullptr, tagged + "has no parent object, which its rule switches off or reads");
  }
  if (object.CompareTag("Camera")) {
    need(characterLayer, tagged + "not on layer 13, so no shot can wreck it");
    // Asked only on the right layer: a camera elsewhere gets the layer problem alone, since no
    // shot would reach its handler.
    need(!characterLayer || Has<CameraHandler>(object),
         tagged + "has no CameraHandler, which a shot that hits it calls");
  }
  if (object.CompareTag("LandMine")) need(characterLayer, tagged + "not on layer 13, so no shot can set it off");
  if (object.CompareTag("Car")) {
    // The layer decides how a car can be destroyed: on the character layer a shot calls its
    // TruckHandler, elsewhere it takes damage as an ExplosiveProp. Just one of the two is
    // required.
    if (characterLayer) {
      need(Has<TruckHandler>(object), tagged + "on layer 13 has no TruckHandler, which a shot that hits it calls");
    } else {
      need(Has<fps::ExplosiveProp>(object), tagged + "has no ExplosiveProp, so damage can never count it as a kill");
    }
  }
  const path::PathFollower* walker = path::PathFollower::Find(object);
  // A head that belongs to a path walker is left out, because walkers are killed through EnemyAi,
  // as checked below.
  if (object.CompareTag("Head") && !walker) {
    need(object.GetComponentInParent<fps::CharacterHealth>() != nullptr,
         tagged + "has no CharacterHealth on it or a parent, which a head shot deals 1000 damage to");
  }
  if (walker && characterLayer && Has<engine::Collider>(object)) {
    const auto* enemy = object.GetComponentInParent<EnemyAi>();
    need(enemy != nullptr, "a hit collider of a path walker with no EnemyAi on it or a parent, which a hit kills");
    // Applies when the PathFollower sits on the collider's own object. A parent's EnemyAi
    // satisfies the check above but not this one; with no EnemyAi at all, only the first problem
    // is reported.
    if (&walker->gameObject() == &object && enemy) {
      need(Has<EnemyAi>(object),
           "a path walker's collider with its PathFollower but not its EnemyAi, which a blast kills");
    }
  }
  if (Has<EnemyAi>(object))
    need(Has<path::PathFollower>(object), "an EnemyAi with no PathFollower on its object to walk and stop");
  return missing;
}

}  // namespace

void CheckTaggedObjects(const CampaignScene& scene, std::vector<std::string>& problems) {
  for (const engine::GameObject* object : scene.objects()) {
    for (const std::string& missing : MissingFor(*object)) {
      problems.push_back(scene.Problem(scene.LevelOf(*object), object, missing));
    }
  }
}
