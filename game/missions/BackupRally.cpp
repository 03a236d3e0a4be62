#include "game/missions/BackupRally.h"

#include "game/missions/CameraDetectionHandler.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/fps/NpcBrain.h"

namespace {

const engine::Registration<BackupRally> registration("BackupRally", [](engine::TypeBuilder<BackupRally>& type) {
  type.Field("rallyPoint", &BackupRally::rallyPoint);
});

// The camera whose alarm was raised last, or null when none has been.
const CameraDetectionHandler* LatestAlarm() {
  const CameraDetectionHandler* latest = nullptr;
  for (const CameraDetectionHandler* camera : engine::World::current().FindObjectsOfType<CameraDetectionHandler>()) {
    if (camera->raisedAt() >= 0.0 && (!latest || camera->raisedAt() > latest->raisedAt())) latest = camera;
  }
  return latest;
}

}  // namespace

void BackupRally::OnEnable() {
  alerted = false;
  const CameraDetectionHandler* alarm = LatestAlarm();
  if (alarm && rallyPoint) rallyPoint->transform.SetPosition(alarm->raisedWhere());
}

void BackupRally::Update() {
  // A frame after the switch-on: the soldiers' own start has set them on their rounds by now,
  // which would undo an alert given earlier.
  if (alerted || !rallyPoint) return;
  alerted = true;
  for (fps::NpcBrain* soldier : gameObject().GetComponentsInChildren<fps::NpcBrain>()) {
    soldier->Alert(rallyPoint->transform.position());
  }
}
