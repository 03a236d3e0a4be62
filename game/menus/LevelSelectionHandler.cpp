#include "game/menus/LevelSelectionHandler.h"

#include "game/menus/MainMenuManager.h"
#include "game/storage/ScreenObject.h"
#include "game/storage/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"

namespace {

const engine::Registration<LevelSelectionHandler> registration(
    "LevelSelectionHandler", [](engine::TypeBuilder<LevelSelectionHandler>& type) {
      type.Field("levelButtons", &LevelSelectionHandler::levelButtons)
          .Field("levelLocks", &LevelSelectionHandler::levelLocks)
          .Method("OpenSelectionScreen", &LevelSelectionHandler::OpenSelectionScreen)
          .Method("CloseSelectionScreen", &LevelSelectionHandler::CloseSelectionScreen);
    });

}  // namespace

void LevelSelectionHandler::OpenSelectionScreen() {
  MainMenuManager::PlayMenuClick();
  gameObject().SetActive(true);
}

void LevelSelectionHandler::CloseSelectionScreen() {
  MainMenuManager::PlayMenuClick();
  gameObject().SetActive(false);
}

void LevelSelectionHandler::OnEnable() { ShowLocks(); }

int LevelSelectionHandler::ReachedLevel() const {
  // A campaign's levels open one by one as it is played; a finished Desert campaign stays
  // closed once the City campaign has begun, since a level runs with the stored campaign's rules.
  if (Constants::GetMode() != Campaign().mode) return -1;
  return MainMenuManager::StoredLevelToPlay();
}

void LevelSelectionHandler::ShowLocks() {
  const int reached = ReachedLevel();
  for (int level = 0; level < static_cast<int>(levelButtons.size()); ++level) {
    if (engine::Button* button = levelButtons[level].Get()) button->interactable = level <= reached;
  }
  for (int level = 0; level < static_cast<int>(levelLocks.size()); ++level) {
    if (level <= reached) {
      HideObject(levelLocks[level]);
    } else {
      ShowObject(levelLocks[level]);
    }
  }
}

void LevelSelectionHandler::SelectLevel(int index) {
  MainMenuManager::PlayMenuClick();
  const CampaignInfo chosen = Campaign();
  Constants::levelSelected = index;
  chosen.levelSelected = index;
  if (MainMenuManager::instance) ShowObject(MainMenuManager::instance->loadingPanel);
  engine::Engine::current().scenes().LoadScene(chosen.scene);
}
