/*
 * Shows a computer as switched off by turning its lamp red and hiding its trigger object.
 */
#include "game/missions/ComputerHandler.h"

#include "game/storage/ScreenObject.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"

namespace {

const engine::Registration<ComputerHandler> registration(
    "ComputerHandler", [](engine::TypeBuilder<ComputerHandler>& type) {
      type.Field("pointLight", &ComputerHandler::pointLight)
          .Field("computerTrigger", &ComputerHandler::computerTrigger)
          .Method("OnComputerOffCall", &ComputerHandler::OnComputerOffCall);
    });

}  // namespace

void ComputerHandler::OnComputerOffCall() {
  if (pointLight) pointLight->color = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
  // With the zone hidden, the same computer can't be held and disabled a second time.
  HideObject(computerTrigger);
}
