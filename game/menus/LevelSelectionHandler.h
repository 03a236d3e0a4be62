#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Button.h"

// A campaign's level-selection screen of the main menu. A level button records the chosen
// level in the mission counters and switches straight to the campaign's scene; any index is
// accepted. When the screen is shown, only the buttons of the levels the player has reached
// in the current campaign can be tapped, the others show their lock mark.
class LevelSelectionHandler : public engine::Component {
 public:
  // One per level index, 0 to 7.
  std::vector<engine::Handle<engine::Button>> levelButtons;
  std::vector<engine::Handle<engine::GameObject>> levelLocks;

  // Button handlers: show and hide this screen.
  void OpenSelectionScreen();
  void CloseSelectionScreen();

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
  void ShowLocks();
};
