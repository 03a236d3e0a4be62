#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace fps {

// Walks its object over the ground on the stick ("Horizontal", "Vertical") and the WASD
// inputs, and turns it with the look pad or the captured mouse: "Mouse X" turns the body,
// "Mouse Y" tilts the camera pivot (a child), up to pitchLimit either way.
//
// The object stands with its origin at the feet. Its body is an upright column of `radius`
// from `stepHeight` to `height` above the feet: it does not enter the solid colliders of
// `solidLayers`, slides along them, and steps onto anything lower than `stepHeight`; a ray
// down keeps the feet on the ground. The object's own colliders (its capsule) are never in
// its way. The feet stay inside the level's bounds on X and Z. Nothing moves while game time
// stands still (time scale 0).
class FirstPersonWalker : public engine::Component {
 public:
  static constexpr float pitchLimit = 80.0f;

  float moveSpeed = 5.0f;  // metres a second at full deflection
  float lookSpeed = 2.5f;  // degrees per unit of look axis
  engine::Handle<engine::GameObject> cameraPivot;
  float radius = 0.4f;
  float height = 1.8f;
  float stepHeight = 0.4f;
  int solidLayers = -1;  // a bit per layer; every layer by default
  // Corners of the area the feet may reach, as (x, z).
  engine::Vector2 boundsMin{-100.0f, -100.0f};
  engine::Vector2 boundsMax{100.0f, 100.0f};

  // The body's turn about the vertical and the pivot's tilt (positive looks down), in degrees.
  float yaw() const { return yawDegrees; }
  float pitch() const { return pitchDegrees; }

  // Values the walker cannot use are reported and replaced; the turn and tilt are read from
  // the transforms.
  void Awake() override;
  void Update() override;

 private:
  void Turn(float lookX, float lookY);
  // Where the feet get to on the way from `from` along the horizontal `motion`.
  engine::Vector3 Walk(engine::Vector3 from, const engine::Vector3& motion) const;
  // The body with its feet there would overlap a solid collider.
  bool Blocked(const engine::Vector3& feet) const;
  // The feet put down on what lies under them, or left where they are above nothing.
  engine::Vector3 Grounded(const engine::Vector3& feet) const;
  bool Own(const engine::GameObject& object) const;

  float yawDegrees = 0.0f;
  float pitchDegrees = 0.0f;
};

}  // namespace fps
