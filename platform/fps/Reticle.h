#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace fps {

// The crosshair, on the crosshair object (an Image). Every frame it paints the Image its
// regular colour (the aim-ray slot of the active weapon may then turn it red for the frame),
// opens up with the weapon's spread, and hides while a scope is up. A hit on a character
// flashes the hit marker (a child Image) for a moment; a killing hit flashes it red.
class Reticle : public engine::Component {
 public:
  engine::Color regularColor{1.0f, 1.0f, 1.0f, 0.85f};
  engine::Color killColor{0.95f, 0.15f, 0.1f, 1.0f};
  // Size on the reference screen at no spread, and the pixels added per radian of spread.
  float baseSize = 36.0f;
  float pixelsPerRadian = 900.0f;
  engine::Handle<engine::GameObject> hitMarker;
  float hitMarkerTime = 0.25f;

  // What the weapon in hand asks for this frame.
  void SetSpread(float radians) { spread = radians; }
  void SetHidden(bool value) { hidden = value; }
  void ShowHit(bool killed);

  void Update() override;

 private:
  float spread = 0.0f;
  bool hidden = false;
  double markerStart = -1.0;
  bool markerKill = false;
};

}  // namespace fps
