/*
 * Derives the state of a campaign's level screen from the stored mode and level index, and starts
 * the level that is tapped. OnEnable calls ShowLocks, which compares each level with ReachedLevel
 * and CompletedLevels; WhyLocked uses the same reached level, so the reason agrees with the lock.
 * Campaign supplies what differs between campaigns, so a derived class needs little more than that
 * and a button handler calling SelectLevel.
 */
#include "game/menus/LevelSelectionHandler.h"

#include <algorithm>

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
          .Field("levelDoneMarks", &LevelSelectionHandler::levelDoneMarks)
          .Field("lockedMessage", &LevelSelectionHandler::lockedMessage)
          .Field("lockedMessageText", &LevelSelectionHandler::lockedMessageText)
          .Method("OpenSelectionScreen", &LevelSelectionHandler::OpenSelectionScreen)
          .Method("CloseSelectionScreen", &LevelSelectionHandler::CloseSelectionScreen)
          .Method("ShowWhyLocked", &LevelSelectionHandler::ShowWhyLocked);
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

void LevelSelectionHandler::OnEnable() {
  // A message left open when the screen was closed must not greet the player on the next opening.
  HideObject(lockedMessage);
  ShowLocks();
}

int LevelSelectionHandler::ReachedLevel() const {
  // A campaign's levels open one by one as it is played; a finished Desert campaign stays
  // closed once the City campaign has begun, since a level runs with the stored campaign's rules.
  if (Constants::GetMode() != Campaign().mode) return -1;
  return MainMenuManager::StoredLevelToPlay();
}

// The stored index counts completed levels and is also the next level to play: at 3, levels 0 to 2
// carry the mark and level 3 is open without one. At 8 all levels are marked.
int LevelSelectionHandler::CompletedLevels() const {
  constexpr int levels = 8;
  const std::string mode = Constants::GetMode();
  if (mode == Campaign().mode) return std::clamp(Constants::GetLevelIndex(), 0, levels);
  // The Desert campaign is behind a player in the City campaign.
  return mode == "City" && std::string(Campaign().mode) == "Desert" ? levels : 0;
}

void LevelSelectionHandler::ShowLocks() {
  const int reached = ReachedLevel();
  const int completed = CompletedLevels();
  const auto showIf = [](const engine::Handle<engine::GameObject>& object, bool shown) {
    if (shown) {
      ShowObject(object);
    } else {
      HideObject(object);
    }
  };
  // Each list is walked by its own length, so they may differ. A reached level of -1 disables
  // every button and shows every lock.
  for (int level = 0; level < static_cast<int>(levelButtons.size()); ++level) {
    if (engine::Button* button = levelButtons[level].Get()) button->interactable = level <= reached;
  }
  for (int level = 0; level < static_cast<int>(levelLocks.size()); ++level) showIf(levelLocks[level], level > reached);
  for (int level = 0; level < static_cast<int>(levelDoneMarks.size()); ++level) {
    showIf(levelDoneMarks[level], level < completed);
  }
}

// Names the level just before the tapped one, in numbers counted from 1: index 4 gives "Level 5
// opens once you complete level 4."
std::optional<std::string> LevelSelectionHandler::WhyLocked(int index) const {
  const int reached = ReachedLevel();
  if (index <= reached) return std::nullopt;
  const std::string campaign = Campaign().mode;
  const std::string mode = Constants::GetMode();
  if (mode == campaign) {
    return "Level " + std::to_string(index + 1) + " opens once you complete level " + std::to_string(index) + ".";
  }
  if (campaign == "City" && mode == "Desert") {
    return std::string("The City campaign opens once you complete the Desert campaign.");
  }
  if (campaign == "Desert" && mode == "City") {
    return std::string("You completed the Desert campaign: the fight goes on in the City.");
  }
  return "This campaign is not under way.";
}

void LevelSelectionHandler::ShowWhyLocked(int index) {
  MainMenuManager::PlayMenuClick();
  const std::optional<std::string> why = WhyLocked(index);
  if (!why) return;
  if (lockedMessageText) lockedMessageText->text = *why;
  ShowObject(lockedMessage);
  // Each message passes its own number to its wait. After taps at 0 and 1 seconds, the first wait
  // ends at 2.5, finds 1 against a count of 2 and does nothing; the second hides the message at
  // 3.5.
  StartSequence(HideLockedMessage(++lockedMessagesShown));
}

engine::Sequence LevelSelectionHandler::HideLockedMessage(int shown) {
  co_await engine::RealSeconds{lockedMessageSeconds};
  if (shown == lockedMessagesShown) HideObject(lockedMessage);
}

void LevelSelectionHandler::SelectLevel(int index) {
  MainMenuManager::PlayMenuClick();
  const CampaignInfo chosen = Campaign();
  Constants::levelSelected = index;
  // This member is a reference, so the write reaches the campaign's own counter although `chosen`
  // is const. Both counters are set before the scene is loaded.
  chosen.levelSelected = index;
  if (MainMenuManager::instance) ShowObject(MainMenuManager::instance->loadingPanel);
  engine::Engine::current().scenes().LoadScene(chosen.scene);
}
