// Enemy backup waves: a camera's alarm raises the level's total at once and, after a
// countdown on game time, switches the next prepared wave on.
#include "game/storage/ScreenObject.h"
#include "game/missions/LevelDirector.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"

void GameManager::OnEnemyBackupCall() {
  CancelInvoke();
  AddEnemyBackup();
  counter = 5;
  ShowObject(enemyBackupMessage);
  InvokeRepeating("StartCountDown", 0.0f, 1.0f);
}

void GameManager::AddEnemyBackup() {
  LevelDirector* director = RunningDirector();
  if (!director) return;
  std::vector<int>& totals = director->EnemyTotals();
  const int level = Constants::levelSelected;
  if (level < 0 || level >= static_cast<int>(totals.size())) return;
  totals[level] += enemiesToAdd;
  Constants::totalEnemies = totals[level];
  director->UpdateEnemiesKilled();
}

void GameManager::StartCountDown() {
  if (isPaused) return;
  if (counter < 0) {
    CancelInvoke("StartCountDown");
    SendBackup();
    return;
  }
  if (counterText) counterText->text = std::to_string(counter);
  --counter;
}

void GameManager::SendBackup() {
  HideObject(enemyBackupMessage);
  const int wave = Constants::currentEnemyBackup;
  // A countdown with no wave left sends nothing.
  if (wave < 0 || wave >= static_cast<int>(enemyBackupGroup.size())) return;
  ShowObject(enemyBackupGroup[wave]);
  Constants::currentEnemyBackup = wave + 1;
}
