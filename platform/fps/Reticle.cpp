/*
 * Redraws the crosshair each frame from the spread and visibility last set on it. ShowHit only
 * stores a time and whether the hit killed; Update works out the marker's visibility and alpha
 * from the time since, so a new hit restarts the fade.
 */
#include "platform/fps/Reticle.h"

#include <algorithm>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace fps {
namespace {

const engine::Registration<Reticle> registration("Reticle", [](engine::TypeBuilder<Reticle>& type) {
  type.Field("regularColor", &Reticle::regularColor)
      .Field("killColor", &Reticle::killColor)
      .Field("baseSize", &Reticle::baseSize)
      .Field("pixelsPerRadian", &Reticle::pixelsPerRadian)
      .Field("hitMarker", &Reticle::hitMarker)
      .Field("hitMarkerTime", &Reticle::hitMarkerTime);
});

}  // namespace

void Reticle::ShowHit(bool killed) {
  markerStart = engine::Time::realtimeAsDouble();
  markerKill = killed;
}

void Reticle::Update() {
  if (auto* image = gameObject().GetComponent<engine::Image>()) {
    image->color = regularColor;
    if (image->enabled() == hidden) image->SetEnabled(!hidden);
  }
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
    // A spread of 0.02 radians adds 18 pixels to the default 36, making 54; a negative one counts
    // as 0.
    const float size = baseSize + std::max(0.0f, spread) * pixelsPerRadian;
    rect->sizeDelta = engine::Vector2(size);
  }
  engine::GameObject* marker = hitMarker.Get();
  if (!marker) return;
  // The marker shows on real time: feedback for the player, not part of the fight.
  const float age = static_cast<float>(engine::Time::realtimeAsDouble() - markerStart);
  // The start of -1 keeps the marker off until the first hit. Being shown also means hitMarkerTime
  // is above the age, so the division below never meets 0.
  const bool shown = markerStart >= 0.0 && age < hitMarkerTime;
  if (marker->activeSelf() != shown) marker->SetActive(shown);
  if (!shown) return;
  if (auto* image = marker->GetComponent<engine::Image>()) {
    engine::Color color = markerKill ? killColor : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Fades evenly: 0.125 seconds into 0.25 leaves half the alpha.
    color.a *= 1.0f - age / hitMarkerTime;
    image->color = color;
  }
}

}  // namespace fps
