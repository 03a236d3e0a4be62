#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace fps {

// The HUD's flash when the player takes a pickup, on a canvas object: a faint tint over the
// view in the pickup's colour and a line of text ("+25 HEALTH"), both fading over `duration`
// seconds of game time.
class PickupFlash : public engine::Component {
 public:
  // A full-screen Image and a Text, each optional.
  engine::Handle<engine::GameObject> tint;
  engine::Handle<engine::GameObject> label;
  float duration = 1.4f;
  // Alpha of the tint at the flash's start.
  float tintAlpha = 0.22f;

  void Flash(const std::string& text, const engine::Color& color);
  // 0 to 1: how much of the flash is still showing.
  float strength() const { return shown; }

  void Awake() override;
  void Update() override;

 private:
  void Apply() const;

  float shown = 0.0f;
  engine::Color colour;
};

}  // namespace fps
