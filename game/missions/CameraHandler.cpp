/*
 * Swaps the intact camera object for the wrecked one, emits sparks and smoke at this object's own
 * position and hides the level's siren.
 */
#include "game/missions/CameraHandler.h"

#include "game/storage/ScreenObject.h"
#include "game/session/GameManager.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/Particles.h"

namespace {

const engine::Registration<CameraHandler> registration("CameraHandler", [](engine::TypeBuilder<CameraHandler>& type) {
  type.Field("originalCamera", &CameraHandler::originalCamera)
      .Field("destroyedCamera", &CameraHandler::destroyedCamera)
      .Method("DestroyCamera", &CameraHandler::DestroyCamera);
});

constexpr int sparks = 24;

}  // namespace

void CameraHandler::DestroyCamera() {
  HideObject(originalCamera);
  ShowObject(destroyedCamera);
  fps::Particles::Emit(fps::Particles::Kind::Spark, transform().position(), engine::Vector3(0.0f), sparks);
  fps::Particles::Emit(fps::Particles::Kind::Smoke, transform().position(), engine::Vector3(0.0f), 3, 0.4f);
  // The siren object is the GameManager's, not this camera's, so hiding it here affects the whole
  // level. Without a manager the camera still breaks and only this step is skipped.
  if (GameManager::instance) HideObject(GameManager::instance->sirenSound);
}
