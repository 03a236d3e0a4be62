/*
 * Turns the world's live markers into positions on a round radar centred on the player. Blips
 * works in the horizontal plane: it takes forward and right axes from the facing of heading or
 * player, projects each marker onto them and keeps what falls inside the unit disc. ColorOf then
 * gives the colour for a blip's kind. Nothing is cached, so a call reflects the positions of that
 * moment.
 */
#include "platform/minimap/MinimapRadar.h"

#include <cmath>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace minimap {
namespace {

const engine::Registration<MinimapRadar> registration("MinimapRadar", [](engine::TypeBuilder<MinimapRadar>& type) {
  type.Inherit<engine::Graphic>()
      .Field("player", &MinimapRadar::player)
      .Field("heading", &MinimapRadar::heading)
      .Field("range", &MinimapRadar::range)
      .Field("dotSize", &MinimapRadar::dotSize)
      .Field("rimColor", &MinimapRadar::rimColor)
      .Field("playerColor", &MinimapRadar::playerColor)
      .Field("enemyColor", &MinimapRadar::enemyColor)
      .Field("prisonerColor", &MinimapRadar::prisonerColor)
      .Field("computerColor", &MinimapRadar::computerColor)
      .Field("truckColor", &MinimapRadar::truckColor)
      .Field("objectiveColor", &MinimapRadar::objectiveColor)
      .Check([](const MinimapRadar& radar, engine::CheckReport& report) {
        if (!radar.player) report.Problem("player", "the radar needs the object at its centre");
        // The negated comparison also catches NaN, which fails every ordering test. Blips divides
        // by range, so zero must not get through.
        if (!(radar.range > 0.0f && std::isfinite(radar.range))) {
          report.Problem("range", std::to_string(radar.range) + " must be above 0");
        }
        if (!(radar.dotSize > 0.0f && std::isfinite(radar.dotSize))) {
          report.Problem("dotSize", std::to_string(radar.dotSize) + " must be above 0");
        }
      });
});

}  // namespace

std::vector<MinimapRadar::Blip> MinimapRadar::Blips() const {
  std::vector<Blip> blips;
  if (!player) return blips;
  const engine::Vector3 centre = player->transform.position();
  const engine::GameObject& turner = heading ? *heading : *player;
  engine::Vector3 forward = turner.transform.forward();
  // Dropping the height before normalising keeps a tilted view from shortening distances along the
  // forward axis.
  forward.y = 0.0f;
  // Looking straight up or down, the radar keeps north up rather than spinning.
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : engine::Vector3(0, 0, 1);
  // Forward turned a quarter turn in the plane, so it is already of unit length: (0, 0, 1) gives
  // (1, 0, 0).
  const engine::Vector3 right(forward.z, 0.0f, -forward.x);
  // Disabled markers are not live, so they are not listed.
  for (const MinimapMarker* marker : engine::World::current().FindObjectsOfType<MinimapMarker>()) {
    const engine::Vector3 away = marker->transform().position() - centre;
    // Both axes are flat, so height differences do not count. At range 60, a marker 30 ahead gets
    // (0, 0.5); one 45 right and 45 ahead gets (0.75, 0.75), whose length of about 1.06 drops it.
    const engine::Vector2 offset(glm::dot(away, right) / range, glm::dot(away, forward) / range);
    if (glm::length(offset) <= 1.0f) blips.push_back({marker->kind, offset});
  }
  return blips;
}

const engine::Color& MinimapRadar::ColorOf(MinimapMarker::Kind kind) const {
  switch (kind) {
    case MinimapMarker::Kind::Enemy:
      return enemyColor;
    case MinimapMarker::Kind::Prisoner:
      return prisonerColor;
    case MinimapMarker::Kind::Computer:
      return computerColor;
    case MinimapMarker::Kind::Truck:
      return truckColor;
    case MinimapMarker::Kind::Objective:
      return objectiveColor;
  }
  return enemyColor;
}

}  // namespace minimap
