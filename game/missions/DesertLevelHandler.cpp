/*
 * Supplies the Desert campaign's selected level and root object to LevelDirector, and gives a
 * button handler that plays the game manager's click. The level lists are registered as fields
 * next to those inherited from LevelDirector.
 */
#include "game/missions/DesertLevelHandler.h"

#include "game/storage/ClickSound.h"
#include "game/session/GameManager.h"
#include "game/storage/Constants.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"

DesertLevelHandler* DesertLevelHandler::instance = nullptr;

namespace {

const engine::Registration<DesertLevelHandler> registration(
    "DesertLevelHandler", [](engine::TypeBuilder<DesertLevelHandler>& type) {
      type.Inherit<LevelDirector>()
          .Field("desertLevelNum", &DesertLevelHandler::desertLevelNum)
          .Field("desertTotalEnemies", &DesertLevelHandler::desertTotalEnemies)
          .Field("desertTotalPrisoners", &DesertLevelHandler::desertTotalPrisoners)
          .Field("desertTotalComputers", &DesertLevelHandler::desertTotalComputers);
    });

}  // namespace

void DesertLevelHandler::Awake() { instance = this; }

void DesertLevelHandler::OnDestroy() {
  // Only the director that `instance` points at clears it, so an old one destroyed after a newer
  // one's Awake does no harm.
  if (instance == this) instance = nullptr;
}

int DesertLevelHandler::SelectedLevel() const { return Constants::desertLevelSelected; }

void DesertLevelHandler::ActivateDesertLevel(int LevelIndex) {
  auto* root = LevelEntry(desertLevelNum, LevelIndex, "desertLevelNum");
  // The index may have no entry, or its entry may be an empty handle; in both cases nothing is
  // activated.
  if (root && *root) (*root)->SetActive(true);
}

void DesertLevelHandler::OnNextClickSound() {
  // Source and clip both belong to the manager, so without one the press makes no sound.
  if (GameManager* manager = GameManager::instance) {
    PlayClickSound(manager->mainAudioSource.Get(), manager->buttonClickSound);
  }
}
