#pragma once
#include "platform/engine/Component.h"

namespace minimap {

// Shows its object on the HUD's round radar while enabled; a disabled marker vanishes.
// Written in scene files with "kind": "Enemy", "Prisoner", "Computer", "Truck" or "Objective".
class MinimapMarker : public engine::Component {
 public:
  enum class Kind { Enemy, Prisoner, Computer, Truck, Objective };
  Kind kind = Kind::Enemy;

  static const char* NameOf(Kind kind);
};

}  // namespace minimap
