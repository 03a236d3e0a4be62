/*
 * Gathers the mission counters held in Constants into one JSON object, a snapshot of the moment of
 * the call that later frames do not change.
 */
#include "app/MissionCounters.h"

#include "game/storage/Constants.h"

nlohmann::json MissionCountersAsJson() {
  // The library makes an object of this list only because its entries are all pairs that begin
  // with a string; one entry of another shape would turn the whole result into an array.
  return {{"levelSelected", Constants::levelSelected},
          {"cityLevelSelected", Constants::cityLevelSelected},
          {"desertLevelSelected", Constants::desertLevelSelected},
          {"totalEnemies", Constants::totalEnemies},
          {"killCounter", Constants::killCounter},
          {"headShotCounter", Constants::headShotCounter},
          {"totalPrisoners", Constants::totalPrisoners},
          {"prisonerRescuedCounter", Constants::prisonerRescuedCounter},
          {"prisonersClear", Constants::prisonersClear},
          {"totalComputers", Constants::totalComputers},
          {"totalComputersHacked", Constants::totalComputersHacked},
          {"computerHackingCleared", Constants::computerHackingCleared},
          {"totalCargo", Constants::totalCargo},
          {"cargoDestroyed", Constants::cargoDestroyed},
          {"cargoCleared", Constants::cargoCleared},
          {"levelCash", Constants::levelCash},
          {"currentEnemyBackup", Constants::currentEnemyBackup},
          {"fired", Constants::fired},
          {"headShotDetect", Constants::headShotDetect}};
}
