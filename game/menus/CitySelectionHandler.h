#pragma once
#include "game/menus/LevelSelectionHandler.h"

// The City campaign's level-selection screen: its level buttons load "Map2" with the chosen level.
class CitySelectionHandler : public LevelSelectionHandler {
 public:
  // Button handler, with the level index 0 to 7.
  void OnSelectLevelCity(int index);

 protected:
  CampaignInfo Campaign() const override;
};
