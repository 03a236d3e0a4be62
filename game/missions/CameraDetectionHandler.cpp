/*
 * Runs a camera's alarm as a countdown on a repeating timer. A sighting records time and place,
 * fills the counter, turns on lamp range and siren, and starts the one-second ticks. The ticks
 * empty the counter, then the last one stops the timer and clears lamp and siren.
 */
#include "game/missions/CameraDetectionHandler.h"

#include "game/missions/PlayerSight.h"
#include "game/storage/ScreenObject.h"
#include "game/session/GameManager.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

const engine::Registration<CameraDetectionHandler> registration(
    "CameraDetectionHandler", [](engine::TypeBuilder<CameraDetectionHandler>& type) {
      type.Field("pointLight", &CameraDetectionHandler::pointLight)
          .Method("OnCameraDetection", &CameraDetectionHandler::OnCameraDetection)
          .Method("StartCounter", &CameraDetectionHandler::StartCounter);
    });

constexpr int alarmSeconds = 10;
constexpr float alarmLampRange = 1.2f;

}  // namespace

void CameraDetectionHandler::OnCameraDetection() {
  raisedTime = engine::Time::timeAsDouble();
  const engine::GameObject* player = player_sight::TaggedPlayer();
  // With no tagged player, the camera's own position stands in as the alarm's place.
  raisedPlace = player ? player->transform.position() : transform().position();
  counter = alarmSeconds;
  if (pointLight) pointLight->range = alarmLampRange;
  if (GameManager::instance) ShowObject(GameManager::instance->sirenSound);
  InvokeRepeating("StartCounter", 0.0f, 1.0f);
}

void CameraDetectionHandler::StartCounter() {
  if (GameManager::instance && GameManager::instance->isPaused) return;
  engine::Log("RUNNING");
  // From 10, the ticks at seconds 0 to 9 count down to 0, and the tick at second 10 ends the
  // alarm.
  if (counter >= 1) {
    --counter;
    return;
  }
  CancelInvoke();
  if (pointLight) pointLight->gameObject().SetActive(false);
  if (GameManager::instance) HideObject(GameManager::instance->sirenSound);
}
