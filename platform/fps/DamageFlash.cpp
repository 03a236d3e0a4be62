/*
 * Shows hits and death by scaling the alpha of Images under four edge objects and one overlay
 * object. Awake records each Image with its alpha from the scene, Flash and ShowDeath raise the
 * edges' strengths, and Update lowers them or, once the player is dying, raises the overlay
 * instead. Apply writes recorded alpha times strength back to the Images. The recording must come
 * before the first Apply, because an alpha read afterwards would already be scaled.
 */
#include "platform/fps/DamageFlash.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"

namespace fps {
namespace {

const engine::Registration<DamageFlash> registration("DamageFlash", [](engine::TypeBuilder<DamageFlash>& type) {
  type.Field("left", &DamageFlash::left)
      .Field("right", &DamageFlash::right)
      .Field("top", &DamageFlash::top)
      .Field("bottom", &DamageFlash::bottom)
      .Field("deathOverlay", &DamageFlash::deathOverlay)
      .Field("duration", &DamageFlash::duration)
      .Field("ambient", &DamageFlash::ambient)
      .Field("deathFade", &DamageFlash::deathFade)
      .Check([](const DamageFlash& flash, engine::CheckReport& report) {
        // Written as a negated comparison so that NaN is reported too; Update divides by both
        // durations.
        if (!(flash.duration > 0.0f)) report.Problem("duration", "must be above 0 seconds");
        if (!(flash.deathFade > 0.0f)) report.Problem("deathFade", "must be above 0 seconds");
        if (!(flash.ambient >= 0.0f && flash.ambient <= 1.0f)) report.Problem("ambient", "must be from 0 to 1");
      });
});

}  // namespace

std::vector<DamageFlash::Layer> DamageFlash::LayersOf(const engine::Handle<engine::GameObject>& object) {
  std::vector<Layer> layers;
  if (!object) return layers;
  for (engine::Image* image : object->GetComponentsInChildren<engine::Image>(true)) {
    layers.push_back({image, image->color.a});
  }
  return layers;
}

void DamageFlash::SetStrength(const std::vector<Layer>& layers, float value) {
  for (const Layer& layer : layers) {
    // Scales the recorded alpha, not the current one, so repeated calls do not compound.
    if (layer.image) layer.image->color.a = layer.alpha * value;
  }
}

void DamageFlash::Awake() {
  // The order must match the Edge enum, which Strength uses as an index into the same arrays.
  const engine::Handle<engine::GameObject>* sides[4] = {&left, &right, &top, &bottom};
  for (int edge = 0; edge < 4; ++edge) edges[edge] = LayersOf(*sides[edge]);
  overlay = LayersOf(deathOverlay);
  Apply();
}

void DamageFlash::Flash(const std::optional<engine::Vector3>& attackerPosition) {
  // Full strength on all sides stays in force without an attacker or a camera, and when the
  // attacker is straight above or below the view, where no side can be chosen.
  std::array<float, 4> hit{1.0f, 1.0f, 1.0f, 1.0f};
  const engine::Camera* camera = engine::World::exists() ? engine::Camera::Main(engine::World::current()) : nullptr;
  if (attackerPosition && camera) {
    const engine::Transform& view = camera->transform();
    // Where the attacker is, turned into the view and flattened: x to the right, y ahead.
    const engine::Vector3 local = glm::inverse(view.rotation()) * (*attackerPosition - view.position());
    const engine::Vector2 flat(local.x, local.z);
    if (glm::length(flat) > 1e-4f) {
      const engine::Vector2 towards = glm::normalize(flat);
      // An attacker exactly to the right gives {0, 1, 0, 0}, which an ambient of 0.25 turns into
      // {0.25, 1, 0.25, 0.25}; one diagonally ahead to the right gives about 0.78 on both right
      // and top.
      hit = {std::max(0.0f, -towards.x), std::max(0.0f, towards.x), std::max(0.0f, towards.y),
             std::max(0.0f, -towards.y)};
      for (float& share : hit) share = ambient + (1.0f - ambient) * share;
    }
  }
  // The maximum keeps a weaker second hit from dimming an edge that is still bright.
  for (int edge = 0; edge < 4; ++edge) strength[edge] = std::max(strength[edge], hit[edge]);
  Apply();
}

void DamageFlash::ShowDeath() {
  dying = true;
  strength.fill(1.0f);
  Apply();
}

void DamageFlash::Update() {
  const float step = engine::Time::deltaTime();
  if (!(step > 0.0f)) return;
  if (dying) {
    overlayStrength = std::min(1.0f, overlayStrength + step / deathFade);
  } else {
    // Linear, so a strength of 0.25 is gone after a quarter of `duration`.
    for (float& value : strength) value = std::max(0.0f, value - step / duration);
  }
  Apply();
}

void DamageFlash::Apply() {
  // Squared, so a flash leaves quickly and lingers faintly rather than fading in a straight line.
  for (int edge = 0; edge < 4; ++edge) SetStrength(edges[edge], strength[edge] * strength[edge]);
  SetStrength(overlay, overlayStrength);
}

}  // namespace fps
