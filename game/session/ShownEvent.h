#pragma once
#include <vector>

#include "platform/engine/Binding.h"
#include "platform/engine/Component.h"

// Calls its bindings each time its object is shown: the event a banner's scene content ties
// its own taking-down to (the head-shot banner's headShotEffect.DisableEffect).
class ShownEvent : public engine::Component {
 public:
  std::vector<engine::Binding> onShown;

  void OnEnable() override;
};
