/*
 * Feeds per-level lists to the shared start-up in LevelDirector, which calls the overrides to
 * learn the selected level and its totals. The accessors return references to the public vectors,
 * so the director reads them in place.
 */
#pragma once
#include <vector>

#include "game/missions/LevelDirector.h"

// The Desert campaign's level director: three objectives (no cargo), and a click on Next.
class DesertLevelHandler : public LevelDirector {
 public:
  static DesertLevelHandler* instance;

  std::vector<engine::Handle<engine::GameObject>> desertLevelNum;
  // The three totals are read with one level index, so entry 2 of each must describe the same
  // level.
  std::vector<int> desertTotalEnemies;
  std::vector<int> desertTotalPrisoners;
  std::vector<int> desertTotalComputers;

  void Awake() override;
  void OnDestroy() override;

  void ActivateDesertLevel(int LevelIndex);

  std::vector<engine::Handle<engine::GameObject>>& LevelRoots() override { return desertLevelNum; }
  std::vector<int>& EnemyTotals() override { return desertTotalEnemies; }

 protected:
  std::vector<int>& PrisonerTotals() override { return desertTotalPrisoners; }
  std::vector<int>& ComputerTotals() override { return desertTotalComputers; }
  int SelectedLevel() const override;
  const char* CampaignName() const override { return "Desert"; }
  void ActivateLevel(int LevelIndex) override { ActivateDesertLevel(LevelIndex); }
  void OnNextClickSound() override;
};
