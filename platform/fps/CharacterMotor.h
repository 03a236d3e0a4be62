#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

namespace physics {
class CapsuleCollider;
}

namespace fps {

class InputRecord;
class LookState;
class PlayerVitals;
class WaterVolume;

// The player's body: an upright capsule with its feet at the object's origin, moved every
// frame by the input record along the view's heading (the look state on a child, the view
// pivot). It walks, runs (the record's sprint, on by default, unless crouched or aiming),
// crouches where there is room, jumps, steps up onto anything up to stepHeight (kerbs, stairs),
// slides along walls, stands and walks on slopes up to slopeLimit and slides down steeper ones,
// and swims in water volumes.
//
// The capsule moves by sweeps against the solid colliders of `solidLayers` (never its own
// layer), kept a skin's width from them, so it goes where it is steered and nothing shoves it:
// a Rigidbody on the object should be kinematic, so that trigger volumes see it. Dynamic bodies
// it walks into get a push. The object's CapsuleCollider, if any, is kept to the body's size.
class CharacterMotor : public engine::Component {
 public:
  // Metres a second.
  float walkSpeed = 3.2f;
  float sprintSpeed = 5.6f;
  float crouchSpeed = 1.7f;
  float swimSpeed = 2.6f;
  // How fast the speed follows the stick (m/s²) on the ground and in the air.
  float groundAcceleration = 30.0f;
  float airAcceleration = 7.0f;
  // Height the feet rise in a jump, metres, and the fall's acceleration (m/s²): stronger than
  // the world's, as games have it, for a short, firm jump.
  float jumpHeight = 1.1f;
  float gravity = 20.0f;
  float radius = 0.4f;
  float height = 1.8f;
  float crouchHeight = 1.15f;
  // Height of the view over the feet while standing; crouching lowers it with the body.
  float eyeHeight = 1.6f;
  float stepHeight = 0.4f;
  // Steepest walkable slope, degrees.
  float slopeLimit = 45.0f;
  // A bit per layer; by default all but triggers (2), the player's own (8) and ragdolls (10).
  int solidLayers = ~((1 << 2) | (1 << 8) | (1 << 10));
  // The shove on a dynamic body walked into: newtons per metre a second of walking pace.
  float pushPower = 40.0f;
  // Depth of water over the feet from which the body swims, metres.
  float swimDepth = 1.2f;

  // The body stands on walkable ground.
  bool grounded() const { return isGrounded; }
  bool crouching() const { return crouched; }
  bool swimming() const { return isSwimming; }
  engine::Vector3 velocity() const { return motion; }
  // Speed along the ground (metres a second).
  float groundSpeed() const;
  // How fast the body was falling when it landed in this frame; 0 in other frames.
  float landingSpeed() const { return landedSpeed; }
  // The body's height now (it changes while crouching or standing up).
  float currentHeight() const { return bodyHeight; }
  // Height of the view over the feet now.
  float currentEyeHeight() const { return eyeNow; }

  // Puts the feet there at rest (a level's start point).
  void Teleport(const engine::Vector3& feet);
  // Climbs a ledge too high to step or jump onto: the body rises to the ledge's height, then
  // moves on over it until the feet stand at `feetOnTop`, in `seconds`; the input is ignored
  // meanwhile. A LedgeClimb volume starts it.
  void ClimbOnto(const engine::Vector3& feetOnTop, float seconds);
  bool climbing() const { return climb.has_value(); }
  // Water volumes report the body entering and leaving them.
  void EnterWater(WaterVolume& volume);
  void ExitWater(const WaterVolume& volume);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct Wanted {
    // The view's heading on the ground and its right, and the stick (length up to 1).
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    engine::Vector3 right{1.0f, 0.0f, 0.0f};
    engine::Vector2 stick{0.0f};
    engine::Vector3 swim{0.0f};  // the stick along the view itself, for swimming
    bool jump = false;
    bool crouch = false;
    bool sprint = false;
    float rise = 0.0f;  // swimming up (jump held) or down (crouch held)
  };

  Wanted ReadInput() const;
  // The speed along the ground the stick asks for.
  engine::Vector3 Pace(const Wanted& wanted) const;
  void Step(const Wanted& wanted, float dt);
  void Walk(const Wanted& wanted, float dt);
  void Fall(const Wanted& wanted, float dt);
  // Leaves the ground with that speed along it; false when a crouch has no room to stand up.
  bool Jump(const engine::Vector3& along);
  void Swim(const Wanted& wanted, float dt);
  void Crouch(bool wanted, float dt);

  // Moves the feet along `travel`, sliding along what is in the way. With `onGround`, surfaces
  // too steep to walk act as upright walls. Returns the planes met.
  std::vector<engine::Vector3> Slide(engine::Vector3& feet, engine::Vector3 travel, bool onGround);
  // A horizontal move on the ground that steps up onto what is low enough.
  void StepMove(engine::Vector3& feet, const engine::Vector3& travel);
  // Where the feet come to rest on walkable ground, and the height of that ground's surface.
  struct Footing {
    engine::Vector3 feet;
    float surface;
  };
  // The walkable ground within `reach` under the feet.
  std::optional<Footing> GroundUnder(const engine::Vector3& feet, float reach) const;
  // The height of the walkable surface a sweep touched; none for a wall or a slope too steep.
  std::optional<float> Walkable(const physics::RaycastHit& hit) const;
  void StandOn(const Footing& footing, engine::Vector3& feet);
  // The feet stand on the level surface found last, and a ray under the middle of the body finds
  // it there: the ground sweep would find the same.
  bool OnLevelGround(const engine::Vector3& feet) const;
  std::optional<physics::RaycastHit> Cast(const engine::Vector3& feet, const engine::Vector3& direction,
                                          float distance, float bodyTall) const;
  bool RoomFor(const engine::Vector3& feet, float bodyTall) const;
  void Push(const physics::RaycastHit& hit, const engine::Vector3& direction) const;
  void Land(float speed);
  std::optional<float> WaterDepth() const;
  void FitCollider(float bodyTall) const;
  void AdvanceClimb(float dt);

  struct Climb {
    engine::Vector3 from;
    engine::Vector3 to;
    float seconds;
    float elapsed = 0.0f;
  };

  std::uint32_t mask = 0;
  engine::Handle<InputRecord> input;
  engine::Handle<LookState> look;
  engine::Handle<PlayerVitals> vitals;
  engine::Handle<physics::CapsuleCollider> capsule;
  engine::Handle<WaterVolume> water;
  engine::Vector3 motion{0.0f};
  bool isGrounded = false;
  bool crouched = false;
  bool isSwimming = false;
  float bodyHeight = 1.8f;
  float eyeNow = 1.6f;
  float landedSpeed = 0.0f;
  // Height of the surface stood on last: a step is measured from it.
  float groundLevel = 0.0f;
  // Seconds a jump press stays wanted, and seconds since the feet left the ground.
  float jumpBuffer = 0.0f;
  float sinceGrounded = 0.0f;
  std::optional<Climb> climb;
};

}  // namespace fps
