/*
 * Turns its object a little each frame, scaled by the frame's length so that the speed does not
 * depend on the frame rate.
 */
#include "game/missions/RotateObject.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

const engine::Registration<RotateObject> registration("RotateObject", [](engine::TypeBuilder<RotateObject>& type) {
  type.Field("rotateSpeed", &RotateObject::rotateSpeed).Field("rotateAxis", &RotateObject::rotateAxis);
});

}  // namespace

void RotateObject::Update() {
  const float step = rotateSpeed * engine::Time::deltaTime();
  if (step == 0.0f) return;
  // At speed 90 and axis (0, 1, 0), a 0.02 s frame turns it 1.8 degrees about y.
  transform().Rotate(rotateAxis * step);
}
