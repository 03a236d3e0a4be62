#pragma once
#include "platform/engine/Component.h"

namespace minimap {

// Shows its object on the HUD's round radar while enabled; a disabled marker vanishes.
class MinimapMarker : public engine::Component {
 public:
  enum class Kind { Enemy, Prisoner, Computer, Truck, Objective };
  Kind kind = Kind::Enemy;
};

}  // namespace minimap
