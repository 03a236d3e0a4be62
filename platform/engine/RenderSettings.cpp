/*
 * Registers the environment's settings as fields of the component, picks the fog mode from their
 * values and finds the environment that applies to a world.
 */
#include "platform/engine/RenderSettings.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// A setting of the Environment base, as a member of the component.
template <class F>
F RenderSettings::*Setting(F Environment::*member) {
  // A pointer to a base member converts implicitly to one of the derived class.
  return member;
}

const Registration<RenderSettings> registration("RenderSettings", [](TypeBuilder<RenderSettings>& type) {
  type.Field("skyTopColor", Setting(&Environment::skyTopColor))
      .Field("skyHorizonColor", Setting(&Environment::skyHorizonColor))
      .Field("ambientColor", Setting(&Environment::ambientColor))
      .Field("fogColor", Setting(&Environment::fogColor))
      .Field("fogDensity", Setting(&Environment::fogDensity))
      .Field("fogStart", Setting(&Environment::fogStart))
      .Field("fogEnd", Setting(&Environment::fogEnd));
});

}  // namespace

FogMode Environment::fogMode() const {
  // Density wins: 0.02 with a start of 10 and an end of 50 is still exponential.
  if (fogDensity > 0.0f) return FogMode::Exponential;
  if (fogEnd > fogStart) return FogMode::Linear;
  return FogMode::None;
}

Environment RenderSettings::Current(const World& world) {
  const std::vector<RenderSettings*> settings = world.FindObjectsOfType<RenderSettings>();
  // Returns a copy of the Environment part alone, or the defaults when nothing is found.
  return settings.empty() ? Environment{} : static_cast<const Environment&>(*settings.front());
}

}  // namespace engine
