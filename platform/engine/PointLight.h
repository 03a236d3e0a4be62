#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class World;

// A lamp: light of its colour shining out from its object over `range` metres (a status lamp,
// an alarm beacon). The renderer shows a lit lamp as a glow of its colour round its object: a
// bright core and a faint halo as wide as half its range, so it reads from afar. A range or an
// intensity of 0 is a lamp that is off.
class PointLight : public Component {
 public:
  Color color;
  float range = 10.0f;
  float intensity = 1.0f;

  // Shining: enabled on an active object, with a range and an intensity above 0.
  bool lit() const;
};

}  // namespace engine
