#pragma once
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/minimap/MinimapMarker.h"

namespace minimap {

// The HUD's round radar: a widget whose rect the front end draws a disc into (in `color`),
// with the player at its centre facing up, turning as the player turns, and a dot for every
// enabled marker within `range` metres. The level's HUD places it like any other widget.
class MinimapRadar : public engine::Graphic {
 public:
  MinimapRadar() {
    raycastTarget = false;
    color = {0.04f, 0.07f, 0.05f, 0.55f};
  }

  // The radar's centre; `heading`'s facing turns it (the player's view pivot), the player's
  // own when not set.
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::GameObject> heading;
  float range = 60.0f;
  // Diameter of a marker's dot, in reference pixels.
  float dotSize = 12.0f;
  engine::Color rimColor{0.55f, 0.85f, 0.6f, 0.8f};
  engine::Color playerColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color enemyColor{0.95f, 0.2f, 0.15f, 1.0f};
  engine::Color prisonerColor{0.25f, 0.6f, 1.0f, 1.0f};
  engine::Color computerColor{1.0f, 0.85f, 0.2f, 1.0f};
  engine::Color truckColor{1.0f, 0.55f, 0.1f, 1.0f};
  engine::Color objectiveColor{0.3f, 1.0f, 0.4f, 1.0f};

  // A marker on the radar: where in its disc, from (-1, -1) to (1, 1) with the player's
  // right along +x and straight ahead along +y.
  struct Blip {
    MinimapMarker::Kind kind;
    engine::Vector2 offset;
  };
  std::vector<Blip> Blips() const;
  const engine::Color& ColorOf(MinimapMarker::Kind kind) const;
};

}  // namespace minimap
