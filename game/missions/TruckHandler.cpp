/*
 * Swaps the intact truck for its wreck, plays the explosion and counts the truck towards the
 * level's cargo total, then has GameManager check the objectives.
 */
#include "game/missions/TruckHandler.h"

#include "game/storage/ScreenObject.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/ExplosionEffect.h"

namespace {

const engine::Registration<TruckHandler> registration("TruckHandler", [](engine::TypeBuilder<TruckHandler>& type) {
  type.Field("originalTruck", &TruckHandler::originalTruck)
      .Field("destroyedTruck", &TruckHandler::destroyedTruck)
      .Field("explosionScale", &TruckHandler::explosionScale)
      .Method("DestroyTruck", &TruckHandler::DestroyTruck);
});

// The fireball's height above the truck's origin (its wheels stand on it).
constexpr float fireHeight = 1.4f;

}  // namespace

void TruckHandler::DestroyTruck() {
  HideObject(originalTruck);
  ShowObject(destroyedTruck);
  // Raised along the world's y axis: a truck at height 2 gets its fireball at 3.4.
  fps::ExplosionEffect::Play(transform().position() + engine::Vector3(0.0f, fireHeight, 0.0f), explosionScale);
  ++Constants::cargoDestroyed;
  // Set before the clearance check so that it sees the new state; with a total of 3, the third
  // truck sets it.
  if (Constants::cargoDestroyed == Constants::totalCargo) Constants::cargoCleared = true;
  if (GameManager::instance) GameManager::instance->CheckObjectiveClearance();
}
