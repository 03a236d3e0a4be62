/*
 * Passes the damage it is given, unchanged, to the nearest PlayerVitals on its own object or a
 * parent, and does nothing when there is none. The method is registered by name, so it can be
 * reached through the type's registration as well as from C++.
 */
#include "platform/fps/LeanColliderDamage.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/PlayerVitals.h"

namespace fps {
namespace {

const engine::Registration<LeanColliderDamage> registration("LeanColliderDamage",
                                                            [](engine::TypeBuilder<LeanColliderDamage>& type) {
                                                              type.Method("ApplyDamage", &LeanColliderDamage::ApplyDamage);
                                                            });

}  // namespace

void LeanColliderDamage::ApplyDamage(float amount) {
  if (PlayerVitals* vitals = gameObject().GetComponentInParent<PlayerVitals>()) vitals->ApplyDamage(amount);
}

}  // namespace fps
