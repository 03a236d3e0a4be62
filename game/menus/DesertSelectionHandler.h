#pragma once
#include "game/menus/LevelSelectionHandler.h"

// The Desert campaign's level-selection screen: its level buttons load "Map1" with the chosen level.
class DesertSelectionHandler : public LevelSelectionHandler {
 public:
  // Button handler, with the level index 0 to 7.
  void OnSelectLevelDesert(int index);

 protected:
  CampaignInfo Campaign() const override;
};
