/*
 * Finds the player by tag and tests sight with a single ray from the viewer's eyes to the player's
 * chest.
 */
#include "game/missions/PlayerSight.h"

#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/fps/Layers.h"
#include "platform/physics/Physics.h"

namespace player_sight {
namespace {

// Height of the player's chest above his feet: what an enemy looks for.
constexpr float chestHeight = 1.2f;
// Begins with the layers shots hit and clears two bits, so a character or ragdoll in between does
// not hide the player.
constexpr std::uint32_t viewBlockers =
    fps::shotLayers & ~fps::LayerBit(fps::npcLayer) & ~fps::LayerBit(fps::ragdollLayer);

bool PartOf(const engine::GameObject& object, const engine::GameObject& whole) {
  // Starts at the object itself and climbs, so a collider on a child of the player counts as the
  // player.
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    if (o == &whole) return true;
  }
  return false;
}

}  // namespace

engine::GameObject* TaggedPlayer() {
  const std::vector<engine::GameObject*> players = engine::World::current().FindGameObjectsWithTag("Player");
  return players.empty() ? nullptr : players.front();
}

bool Sees(const engine::GameObject& viewer, float eyeHeight, const engine::GameObject& player, float range) {
  const engine::Vector3 eyes = viewer.transform.position() + engine::Vector3(0.0f, eyeHeight, 0.0f);
  const engine::Vector3 chest = player.transform.position() + engine::Vector3(0.0f, chestHeight, 0.0f);
  const engine::Vector3 path = chest - eyes;
  const float distance = glm::length(path);
  if (distance > range) return false;
  // Eyes and chest practically coincide: dividing by so small a length would give no usable
  // direction.
  if (distance < 1e-3f) return true;
  const auto hit = physics::Physics::Raycast(eyes, path / distance, distance, viewBlockers);
  return !hit || PartOf(*hit->gameObject, player);
}

}  // namespace player_sight
