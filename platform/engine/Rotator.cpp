#include "platform/engine/Rotator.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

const Registration<Rotator> registration("Rotator", [](TypeBuilder<Rotator>& type) {
  type.Field("degreesPerSecond", &Rotator::degreesPerSecond);
});

}  // namespace

void Rotator::Update() { transform().Rotate(Vector3(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f)); }

}  // namespace engine
