#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace fps {

// A thrown grenade: flies on its arc under gravity, bounces off what it meets (losing speed to
// `bounciness` and `friction`), rolls to a stop, and when its fuse has burnt down detonates the
// ExplosiveProp on its object and is gone. The fuse burns on game time from the throw.
class ThrownGrenade : public engine::Component {
 public:
  float fuse = 3.0f;          // seconds
  float radius = 0.06f;       // metres, of the grenade's ball
  float bounciness = 0.35f;   // share of the speed into a surface that comes back out of it
  float friction = 0.4f;      // share of the speed along a surface lost at each bounce
  float gravity = 9.81f;

  // Sets it flying from where it is.
  void Launch(const engine::Vector3& initialVelocity);
  engine::Vector3 velocity() const { return speed; }
  bool resting() const { return atRest; }
  float fuseLeft() const { return fuseRemaining; }

  void Start() override;
  void FixedUpdate() override;

 private:
  void Move(float step);
  // Meeting a surface: off it, or along it when too slow to leave the ground.
  void Bounce(const engine::Vector3& normal);
  void Explode();

  engine::Vector3 speed{0.0f};
  engine::Vector3 spin{0.0f};
  bool atRest = false;
  bool rolling = false;
  bool exploded = false;
  float fuseRemaining = 3.0f;
  bool lit = false;
};

}  // namespace fps
