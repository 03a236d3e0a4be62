/*
 * Supplies the City campaign's own steps to LevelDirector: the selected level, its root object and
 * its cargo count. The cargo progress lives in the shared Constants counters, so ResetValues must
 * run before SetTotalCargo; the other way round it would wipe the new total.
 */
#include "game/missions/CityLevelHandler.h"

#include "game/storage/Constants.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"

CityLevelHandler* CityLevelHandler::instance = nullptr;

namespace {

const engine::Registration<CityLevelHandler> registration(
    "CityLevelHandler", [](engine::TypeBuilder<CityLevelHandler>& type) {
      type.Inherit<LevelDirector>()
          .Field("cityLevelNum", &CityLevelHandler::cityLevelNum)
          .Field("cityTotalEnemies", &CityLevelHandler::cityTotalEnemies)
          .Field("cityTotalPrisoners", &CityLevelHandler::cityTotalPrisoners)
          .Field("cityTotalComputers", &CityLevelHandler::cityTotalComputers)
          .Field("cityTotalCargo", &CityLevelHandler::cityTotalCargo);
    });

}  // namespace

void CityLevelHandler::Awake() { instance = this; }

void CityLevelHandler::OnDestroy() {
  // Another director may have taken `instance` in its Awake before this one is destroyed; the
  // check leaves that newer pointer alone.
  if (instance == this) instance = nullptr;
}

int CityLevelHandler::SelectedLevel() const { return Constants::cityLevelSelected; }

void CityLevelHandler::ResetValues() {
  LevelDirector::ResetValues();
  Constants::totalCargo = 0;
  Constants::cargoDestroyed = 0;
  Constants::cargoCleared = false;
}

void CityLevelHandler::ActivateCityLevel(int LevelIndex) {
  auto* root = LevelEntry(cityLevelNum, LevelIndex, "cityLevelNum");
  // Both tests are needed: there may be no entry for the index, and an entry may itself be an
  // empty handle.
  if (root && *root) (*root)->SetActive(true);
}

void CityLevelHandler::SetTotalCargo(int totalCargoIndex) {
  const int* total = LevelEntry(cityTotalCargo, totalCargoIndex, "cityTotalCargo");
  if (!total) return;
  Constants::totalCargo = *total;
  // A level without trucks has its cargo objective met from the beginning, as no truck can be
  // destroyed to meet it. With a total of 3 the flag keeps the false that ResetValues gave it.
  if (*total == 0) Constants::cargoCleared = true;
  engine::Log("TRUCK: " + std::to_string(Constants::totalCargo));
}
