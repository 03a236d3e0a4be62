#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace engine {
class Camera;
}

class EnemyAi;

// The final shot of a City level, on the bullet template that the weapon spawns at its muzzle
// when a shot hits the level's last enemy: a kill cam. The game drops into slow motion, the view
// leaves the player and rides behind the bullet towards the frozen soldier, holding a little
// short of him while the bullet flies on; the soldier falls (his kill counted, the tally
// refreshed and the objective check asked for when that completes the mission), the view draws
// back and up to watch the fall while the game comes back up to speed, then returns to the
// player.
//
// The slow motion is the engine's time scale: a pause during the kill cam still stops
// everything (time scale 0), and the resume's time scale of 1 is taken back to the kill cam's at
// once. A second final shot while one flies discards itself.
class FinalShot : public engine::Component {
 public:
  // The time scale while the bullet flies and the soldier falls.
  float slowMotion = 0.2f;
  // Real seconds (at the slow motion) from the muzzle to the soldier, and real seconds of
  // watching the fall while the time scale comes back to 1.
  float flightTime = 1.4f;
  float lingerTime = 1.6f;
  // Where the view rides, from the bullet along its flight (x right, y up, z ahead), never
  // nearer the soldier than `holdDistance` metres along the flight; and where it has drawn back
  // to from the point hit by the end of the fall.
  engine::Vector3 rideOffset{0.12f, 0.06f, -0.5f};
  float holdDistance = 1.6f;
  engine::Vector3 watchOffset{1.4f, 1.1f, -3.6f};
  // The kill cam's own camera (disabled until the flight begins) and the bullet's model.
  engine::Handle<engine::Camera> view;
  engine::Handle<engine::GameObject> bulletModel;

  // Aims the bullet, from where it stands, at a point of the frozen soldier.
  void Follow(EnemyAi& soldier, const engine::Vector3& aimPoint);
  // The final shot in flight, or null.
  static FinalShot* running();
  bool flying() const { return phase == Phase::Flight; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Phase { Waiting, Flight, Watching, Over };

  // The time scale the kill cam runs at now.
  float Pace() const;
  void HoldPace() const;
  void Impact();
  void End();
  void RestoreView();
  // Where the view rides behind the bullet now, and where it watches the fall from.
  engine::Vector3 RidePoint() const;
  engine::Vector3 WatchPoint() const;

  Phase phase = Phase::Waiting;
  engine::Handle<EnemyAi> target;
  engine::Vector3 from{0.0f};
  engine::Vector3 to{0.0f};
  float progress = 0.0f;
  engine::Vector3 heldAt{0.0f};
  engine::Handle<engine::Camera> playerView;
};
