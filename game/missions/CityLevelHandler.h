/*
 * Plugs the City campaign's per-level lists into LevelDirector, which reaches them through virtual
 * accessors and uses the protected hooks for the steps that differ by campaign.
 */
#pragma once
#include <vector>

#include "game/missions/LevelDirector.h"

// The City campaign's level director: four objectives, the fourth the cargo trucks.
class CityLevelHandler : public LevelDirector {
 public:
  // Null until a director's Awake has run and again after that director is destroyed, so test it
  // before use.
  static CityLevelHandler* instance;

  std::vector<engine::Handle<engine::GameObject>> cityLevelNum;
  std::vector<int> cityTotalEnemies;
  std::vector<int> cityTotalPrisoners;
  std::vector<int> cityTotalComputers;
  std::vector<int> cityTotalCargo;

  void Awake() override;
  void OnDestroy() override;

  void ActivateCityLevel(int LevelIndex);
  void SetTotalCargo(int totalCargoIndex);
  void ResetValues() override;

  // Returned by reference, so a caller works on the registered list itself and a change to it is
  // lasting.
  std::vector<engine::Handle<engine::GameObject>>& LevelRoots() override { return cityLevelNum; }
  std::vector<int>& EnemyTotals() override { return cityTotalEnemies; }

 protected:
  std::vector<int>& PrisonerTotals() override { return cityTotalPrisoners; }
  std::vector<int>& ComputerTotals() override { return cityTotalComputers; }
  int SelectedLevel() const override;
  const char* CampaignName() const override { return "City"; }
  void ActivateLevel(int LevelIndex) override { ActivateCityLevel(LevelIndex); }
  void SetCampaignTotals(int level) override { SetTotalCargo(level); }
};
