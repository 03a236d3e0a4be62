/*
 * Publishes the last rifle object to wake through a static pointer and mirrors its enabled state
 * in a flag.
 */
#include "game/missions/WeaponAdjustment.h"

#include "platform/engine/FieldCodec.h"

WeaponAdjustment* WeaponAdjustment::instance = nullptr;

namespace {

const engine::Registration<WeaponAdjustment> registration("WeaponAdjustment", nullptr);

}  // namespace

void WeaponAdjustment::Awake() { instance = this; }
void WeaponAdjustment::OnEnable() { sniperIsActive = true; }
void WeaponAdjustment::OnDisable() { sniperIsActive = false; }

void WeaponAdjustment::OnDestroy() {
  // A later one may have taken the pointer, which must then stay.
  if (instance == this) instance = nullptr;
}
