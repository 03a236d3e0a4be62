/*
 * Ties the shared level-selection screen to the Desert campaign: a tapped level goes to
 * SelectLevel, which asks Campaign for the scene to load and for the counter to write, handed over
 * by reference.
 */
#include "game/menus/DesertSelectionHandler.h"

#include "game/storage/Constants.h"
#include "platform/engine/FieldCodec.h"

namespace {

const engine::Registration<DesertSelectionHandler> registration(
    "DesertSelectionHandler", [](engine::TypeBuilder<DesertSelectionHandler>& type) {
      type.Inherit<LevelSelectionHandler>().Method("OnSelectLevelDesert", &DesertSelectionHandler::OnSelectLevelDesert);
    });

}  // namespace

void DesertSelectionHandler::OnSelectLevelDesert(int index) { SelectLevel(index); }

LevelSelectionHandler::CampaignInfo DesertSelectionHandler::Campaign() const {
  return {"Desert", "Map1", Constants::desertLevelSelected};
}
