#pragma once
#include <string>
#include <vector>

#include "game/missions/ObjectiveRecord.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"

// What the two campaigns' level directors share: when the scene starts, the director clears the
// per-level mission counters, opens the chosen level's objective dialogue (pages revealed letter
// by letter on real time), switches that level's content on, puts the player at its spawn point,
// sets the mission totals and shows the enemy tally. Afterwards it refreshes the tally when asked
// and turns the pages on Next. A new page's reveal ends the one still running.
//
// Every per-level list holds one entry per level index (0 to 7); an index the scene gives no
// entry for is logged and skipped, never read past the list.
class LevelDirector : public engine::Component {
 public:
  std::vector<ObjectiveRecord> objectiveArray;
  engine::Handle<engine::GameObject> Player;
  engine::Handle<engine::GameObject> objectiveDialouge;
  std::vector<engine::Handle<engine::GameObject>> playerPos;
  engine::Handle<engine::GameObject> nextButton;
  engine::Handle<engine::GameObject> startButton;
  engine::Handle<engine::Text> objectiveHeadingText;
  engine::Handle<engine::Text> objectiveText;
  engine::Handle<engine::Text> pauseObjectiveText;
  engine::Handle<engine::Text> totalEnemies;
  engine::Handle<engine::Text> enemiesKilled;

  void Start() override;

  void UpdateEnemiesKilled();
  void SetObjective(int objectiveTextIndex);
  void OnObjectiveNextClick();
  void SetPlayerPosition(int PlayerPosIndex);
  void SetTotalEnemies(int totalEnemiesIndex);
  void SetTotalPrisoners(int totalPrisonerIndex);
  void SetTotalComputers(int totalComputerIndex);
  virtual void ResetValues();

  // The level roots and the totals, under each campaign's own field names.
  virtual std::vector<engine::Handle<engine::GameObject>>& LevelRoots() = 0;
  virtual std::vector<int>& EnemyTotals() = 0;

 protected:
  virtual std::vector<int>& PrisonerTotals() = 0;
  virtual std::vector<int>& ComputerTotals() = 0;
  // The level index the menu chose for this campaign.
  virtual int SelectedLevel() const = 0;
  virtual const char* CampaignName() const = 0;
  virtual void ActivateLevel(int LevelIndex) = 0;
  // The campaign's own last totals (the City's cargo).
  virtual void SetCampaignTotals(int) {}
  virtual void OnNextClickSound() {}

  // Entry `index` of a per-level list, or null (and a log line naming `list`) when it has none.
  template <class T>
  T* LevelEntry(std::vector<T>& entries, int index, const char* list) const;

 private:
  engine::Sequence OnSetObjectiveCall();
  void StartReveal();

  int textIndex = 0;
  int totalObjectives = 0;
  int objectiveIndex = 0;
  std::string currentText;
  std::string textToShow;
  engine::SequenceId reveal = 0;
};

template <class T>
T* LevelDirector::LevelEntry(std::vector<T>& entries, int index, const char* list) const {
  if (index >= 0 && index < static_cast<int>(entries.size())) return &entries[index];
  engine::Log(std::string(CampaignName()) + " level " + std::to_string(index) + ": " + list + " has no entry for it");
  return nullptr;
}
