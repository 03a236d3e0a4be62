/*
 * Filters the player's trigger contacts by tag; the tag changes before the message goes out, so a
 * contact raised while the item answers finds nothing to take.
 */
#include "platform/fps/PickupCollector.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace fps {
namespace {

const engine::Registration<PickupCollector> registration("PickupCollector", nullptr);

}  // namespace

void PickupCollector::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& item = other.gameObject();
  if (!item.CompareTag("Usable")) return;
  item.tag = "Untagged";
  item.SendMessageUpwards("PickUpItem");
}

}  // namespace fps
