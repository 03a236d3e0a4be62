/*
 * Registers the light's two fields by name, takes its direction from the object's transform and
 * picks as main light the first one the world's search returns.
 */
#include "platform/engine/Light.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

const Registration<Light> registration("Light", [](TypeBuilder<Light>& type) {
  type.Field("color", &Light::color).Field("intensity", &Light::intensity);
});

}  // namespace

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::Main(const World& world) {
  const std::vector<Light*> lights = world.FindObjectsOfType<Light>();
  return lights.empty() ? nullptr : lights.front();
}

}  // namespace engine
