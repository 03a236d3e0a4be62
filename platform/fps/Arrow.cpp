/*
 * Finds an arrow's body and collider on its own object and turns a stuck arrow into a loose one.
 * Release copes with either component missing: it skips that step but still detaches, tags and
 * marks the arrow as falling.
 */
#include "platform/fps/Arrow.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace fps {
namespace {
const engine::Registration<Arrow> registration("Arrow", [](engine::TypeBuilder<Arrow>& type) {
  type.Field("falling", &Arrow::falling);
});
}  // namespace

physics::Rigidbody* Arrow::rigidbody() const { return gameObject().GetComponent<physics::Rigidbody>(); }

physics::BoxCollider* Arrow::boxCollider() const { return gameObject().GetComponent<physics::BoxCollider>(); }

void Arrow::Release() {
  gameObject().SetParent(nullptr);
  // A kinematic body is not moved by gravity, so the arrow would hang in the air.
  if (physics::Rigidbody* body = rigidbody()) body->isKinematic = false;
  if (physics::BoxCollider* box = boxCollider()) {
    box->isTrigger = false;
    // A built collider keeps the shape it was built with until told.
    box->Refresh();
  }
  gameObject().tag = "Usable";
  falling = true;
}

}  // namespace fps
