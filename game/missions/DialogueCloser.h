#pragma once
#include "platform/engine/Component.h"

// On the objective dialogue: its Start button closes it.
class DialogueCloser : public engine::Component {
 public:
  void Close();
};
