/*
 * Registers PointLight's colour, range and intensity as fields, with a check on the two numbers,
 * and decides whether the light shines.
 */
#include "platform/engine/PointLight.h"

#include <cmath>
#include <string>

#include "platform/engine/FieldCodec.h"

namespace engine {
namespace {

const Registration<PointLight> registration("PointLight", [](TypeBuilder<PointLight>& type) {
  type.Field("color", &PointLight::color)
      .Field("range", &PointLight::range)
      .Field("intensity", &PointLight::intensity)
      .Check([](const PointLight& light, CheckReport& report) {
        // Negating the comparison also catches NaN, which fails every >= test; isfinite rejects
        // infinity. 0 passes, although lit() is then false.
        if (!(light.range >= 0.0f && std::isfinite(light.range))) {
          report.Problem("range", "must be 0 or more metres, found " + std::to_string(light.range));
        }
        if (!(light.intensity >= 0.0f && std::isfinite(light.intensity))) {
          report.Problem("intensity", "must be 0 or more, found " + std::to_string(light.intensity));
        }
      });
});

}  // namespace

bool PointLight::lit() const { return isActiveAndEnabled() && range > 0.0f && intensity > 0.0f; }

}  // namespace engine
