#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/PointLight.h"

// On a security camera's detection volume (tag "CameraTrigger"): a sighting of the player sounds
// the alarm for ten seconds of game time, with the camera's alarm lamp lit and the level's
// siren on. Each second's tick writes "RUNNING" to the log; a tick while the level is paused
// is lost. The alarm's end switches the lamp off and silences the siren (shared by every camera
// of the level, so the first alarm to end silences it for all).
class CameraDetectionHandler : public engine::Component {
 public:
  engine::Handle<engine::PointLight> pointLight;

  void OnCameraDetection();
  // One alarm tick; called by the repeating timer.
  void StartCounter();

  int secondsLeft() const { return counter; }
  // When (game seconds, -1 before the first) and where (the player's feet) the alarm was last
  // raised: the backup waves head there.
  double raisedAt() const { return raisedTime; }
  const engine::Vector3& raisedWhere() const { return raisedPlace; }

 private:
  int counter = 0;
  double raisedTime = -1.0;
  engine::Vector3 raisedPlace{0.0f};
};
