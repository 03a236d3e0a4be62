/*
 * Makes the jump component known to the engine with its scene fields, and reports a link with no
 * end object or an unusable radius.
 */
#include "platform/nav/OffMeshLink.h"

#include <cmath>

#include "platform/engine/FieldCodec.h"

namespace nav {
namespace {

const engine::Registration<OffMeshLink> registration("OffMeshLink", [](engine::TypeBuilder<OffMeshLink>& type) {
  type.Field("end", &OffMeshLink::end)
      .Field("bidirectional", &OffMeshLink::bidirectional)
      .Field("radius", &OffMeshLink::radius)
      .Check([](const OffMeshLink& link, engine::CheckReport& report) {
        if (!link.end) report.Problem("end", "a jump needs the object it leads to");
        // Negated so that NaN, which fails the comparison, is reported as well.
        if (!(link.radius > 0.0f && std::isfinite(link.radius))) {
          report.Problem("radius", std::to_string(link.radius) + " must be above 0");
        }
      });
});

}  // namespace
}  // namespace nav
