/*
 * Enables a linked box collider from a trigger callback, the link being a field registered by
 * name; with the link empty, an entry changes nothing.
 */
#include "game/missions/EdgeClimbTriggerActivate.h"

#include "platform/engine/FieldCodec.h"
#include "platform/physics/BoxCollider.h"

namespace {

const engine::Registration<EdgeClimbTriggerActivate> registration(
    "EdgeClimbTriggerActivate", [](engine::TypeBuilder<EdgeClimbTriggerActivate>& type) {
      type.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
    });

}  // namespace

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) {
  if (triggerToActivate) triggerToActivate->SetEnabled(true);
}
