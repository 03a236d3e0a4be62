#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/RectTransform.h"

namespace touch {

// Draws the floating movement stick while a finger holds it: its base where the finger went
// down and its knob where the finger pulls it, at most a stick radius away. Both are hidden
// while no finger holds the stick, and the zone hint (a faint mark of where the stick can be
// taken, on the left half of the screen) is shown instead. A scene with on-screen controls
// places it on an object of its HUD canvas, the base and the knob being images directly under
// the canvas (anchored at its top-left corner, pivot at their centre). Scene type "StickView":
//   {"type": "StickView", "stickBase": "base", "stickKnob": "knob", "zoneHint": "hint"}
class StickView : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> stickBase;
  engine::Handle<engine::RectTransform> stickKnob;
  engine::Handle<engine::GameObject> zoneHint;

  // After every Update: the stick as the fingers left it in this frame.
  void LateUpdate() override;
};

}  // namespace touch
