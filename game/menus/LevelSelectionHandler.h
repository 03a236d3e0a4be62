#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

// A campaign's level-selection screen of the main menu. A level button records the chosen
// level in the mission counters and switches straight to the campaign's scene; any index is
// accepted. When the screen is shown, only the buttons of the levels the player has reached
// in the current campaign can be tapped; the others show their lock, which says on a tap why
// the level is closed. Completed levels show their mark.
class LevelSelectionHandler : public engine::Component {
 public:
  // How long the reason for a lock stays on screen, in real seconds.
  static constexpr float lockedMessageSeconds = 2.5f;

  // One per level index, 0 to 7.
  std::vector<engine::Handle<engine::Button>> levelButtons;
  std::vector<engine::Handle<engine::GameObject>> levelLocks;
  std::vector<engine::Handle<engine::GameObject>> levelDoneMarks;
  // Shown for a while after a lock is tapped, its text saying why that level is closed.
  engine::Handle<engine::GameObject> lockedMessage;
  engine::Handle<engine::Text> lockedMessageText;

  // Button handlers: show and hide this screen; a locked level's lock, with the level index.
  void OpenSelectionScreen();
  void CloseSelectionScreen();
  void ShowWhyLocked(int index);

  void OnEnable() override;

 protected:
  struct CampaignInfo {
    const char* mode;   // as stored under "ModeSelected"
    const char* scene;  // the scene that plays it
    int& levelSelected;  // the campaign's own mission counter
  };
  virtual CampaignInfo Campaign() const = 0;

  void SelectLevel(int index);

 private:
  // The highest level reached in this campaign, or -1 when it is not the current one.
  int ReachedLevel() const;
  // How many of this campaign's levels are completed, 0 to 8.
  int CompletedLevels() const;
  void ShowLocks();
  // Why `index` cannot be played now; nothing when it can.
  std::optional<std::string> WhyLocked(int index) const;
  engine::Sequence HideLockedMessage(int shown);

  // Counts the messages shown, so that only the last one's wait hides it.
  int lockedMessagesShown = 0;
};
