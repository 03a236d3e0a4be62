#pragma once
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextAlignment.h"

namespace engine {

// A line or block of text. Headless runs keep it as it stands, so tests and scripts read
// what the screen would show.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
