#pragma once
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// A campaign scene's way back: its button loads the main menu.
class ReturnToMenuButton : public engine::Component {
 public:
  engine::Handle<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> buttonClickSound;

  // Button handler.
  void OnMenuButtonClick();
};
