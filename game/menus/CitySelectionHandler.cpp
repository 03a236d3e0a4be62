/*
 * Ties the City campaign to the shared level selection: the button handler passes its index
 * unchanged to SelectLevel, and Campaign names the campaign, its map and the constant for the
 * selected level.
 */
#include "game/menus/CitySelectionHandler.h"

#include "game/storage/Constants.h"
#include "platform/engine/FieldCodec.h"

namespace {

const engine::Registration<CitySelectionHandler> registration(
    "CitySelectionHandler", [](engine::TypeBuilder<CitySelectionHandler>& type) {
      type.Inherit<LevelSelectionHandler>().Method("OnSelectLevelCity", &CitySelectionHandler::OnSelectLevelCity);
    });

}  // namespace

void CitySelectionHandler::OnSelectLevelCity(int index) { SelectLevel(index); }

LevelSelectionHandler::CampaignInfo CitySelectionHandler::Campaign() const {
  return {"City", "Map2", Constants::cityLevelSelected};
}
