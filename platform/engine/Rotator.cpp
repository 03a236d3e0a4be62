/*
 * Registers the two settings and, on each Update, turns the object by its speed times the seconds
 * passed.
 */
#include "platform/engine/Rotator.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

const Registration<Rotator> registration("Rotator", [](TypeBuilder<Rotator>& type) {
  type.Field("degreesPerSecond", &Rotator::degreesPerSecond).Field("realTime", &Rotator::realTime);
});

}  // namespace

void Rotator::Update() {
  const float seconds = realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // At 30 degrees per second, a step of 0.02 seconds turns 0.6 degrees; a negative speed turns
  // backwards.
  transform().Rotate(Vector3(0.0f, degreesPerSecond * seconds, 0.0f));
}

}  // namespace engine
