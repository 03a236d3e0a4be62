#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class Image;
}

namespace fps {

// The red flash at the screen's edge when the player is hit, on a canvas object. Each edge is an
// object whose Images (a soft band of several) take their alpha from the scene as full
// strength. A hit lights the edge that faces the attacker the most (in front: top, behind:
// bottom), the others a little; a hit without attacker lights all four evenly. The flash fades
// over `duration` seconds of game time. At death every edge holds and the overlay fades in.
class DamageFlash : public engine::Component {
 public:
  enum Edge { Left, Right, Top, Bottom };

  engine::Handle<engine::GameObject> left;
  engine::Handle<engine::GameObject> right;
  engine::Handle<engine::GameObject> top;
  engine::Handle<engine::GameObject> bottom;
  // Full-screen Image shown at death, optional.
  engine::Handle<engine::GameObject> deathOverlay;
  float duration = 0.8f;
  // Share of a hit's strength that every edge gets, whatever the direction.
  float ambient = 0.25f;
  // Seconds the death overlay takes to fade in.
  float deathFade = 1.5f;

  // A hit from an attacker at that world position (none: no attacker), seen from the main
  // camera.
  void Flash(const std::optional<engine::Vector3>& attackerPosition);
  void ShowDeath();
  // 0 to 1.
  float Strength(Edge edge) const { return strength[edge]; }

  void Awake() override;
  void Update() override;

 private:
  struct Layer {
    engine::Handle<engine::Image> image;
    float alpha;
  };
  void Apply();
  static void SetStrength(const std::vector<Layer>& layers, float value);
  static std::vector<Layer> LayersOf(const engine::Handle<engine::GameObject>& object);

  std::array<std::vector<Layer>, 4> edges;
  std::vector<Layer> overlay;
  std::array<float, 4> strength{};
  bool dying = false;
  float overlayStrength = 0.0f;
};

}  // namespace fps
