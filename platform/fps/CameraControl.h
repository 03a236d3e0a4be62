#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/fps/LookState.h"

namespace fps {

// On the main camera: names the player object, follows the view pivot with head bob, the
// landing dip, weapon kick and the shakes of CameraShake, and drops to the ground when the
// player dies.
//
// The camera stands where the pivot is and looks where it looks, after every Update (the look
// and the body have moved). Walking bobs the view, more the faster the body goes; a landing dips
// it by the speed of the fall and it springs back. The weapon's kick is the look state's
// pending recoil (on the pivot), which the camera adds to the pivot's own rotation: the game's
// look controller turns the pivot from the look pad alone and folds the recoil in only at its
// pitch limit, so without this a kick would never show. When the player dies the view falls to
// the ground beside the body and rolls onto its side.
class CameraControl : public engine::Component {
 public:
  engine::Handle<engine::GameObject> playerObj;
  // The object whose local rotation is the view direction (carries the look state).
  engine::Handle<engine::GameObject> viewPivot;

  // Height (m) of the bob at full running speed, its sway to the sides, and the ground (m) one
  // step covers.
  float bobHeight = 0.05f;
  float bobSway = 0.03f;
  float stepLength = 0.85f;
  // Dip (m) per metre a second of a landing's speed, and the deepest dip.
  float landingDip = 0.018f;
  float deepestDip = 0.22f;
  // Seconds the fall to the ground takes at death, and the view's height over the feet then.
  float deathFall = 0.9f;
  float deathHeight = 0.3f;

  // The player object that the main camera's CameraControl names, or null.
  static engine::GameObject* Player();

  void LateUpdate() override;

 private:
  engine::Vector3 Bob(float dt);
  // The view pivot's pending recoil as a turn of the view, in the pivot's frame.
  engine::Quaternion PendingKick();
  void Dying(engine::Vector3& position, engine::Quaternion& rotation, float dt);

  float stridePhase = 0.0f;
  float bobWeight = 0.0f;
  float dip = 0.0f;
  float dipSpeed = 0.0f;
  float deadFor = -1.0f;  // seconds since death; below 0 while alive
  engine::Vector3 fallFrom{0.0f};
  engine::Handle<LookState> look;
};

}  // namespace fps
