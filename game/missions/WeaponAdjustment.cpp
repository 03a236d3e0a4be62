#include "game/missions/WeaponAdjustment.h"

#include "game/session/GameManager.h"
#include "platform/engine/FieldCodec.h"

WeaponAdjustment* WeaponAdjustment::instance = nullptr;

namespace {

const engine::Registration<WeaponAdjustment> registration("WeaponAdjustment", nullptr);

}  // namespace

void WeaponAdjustment::Awake() { instance = this; }
void WeaponAdjustment::OnEnable() { sniperIsActive = true; }
// Put away with its scope up (another weapon drawn by a key while aiming): the scope is left
// first, or the controls would stay hidden and the look slow with the next gun.
void WeaponAdjustment::OnDisable() {
  if (sniperAimIsActive && GameManager::instance) GameManager::instance->SniperSensitivityController(1);
  sniperIsActive = false;
}

void WeaponAdjustment::OnDestroy() {
  // A later one may have taken the pointer, which must then stay.
  if (instance == this) instance = nullptr;
}
