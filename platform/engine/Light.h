#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class World;

// A directional light (the sun): parallel rays along its object's forward axis.
class Light : public Component {
 public:
  Color color;
  float intensity = 1.0f;

  // The direction the light travels in, in world space.
  Vector3 direction() const;
  // The light the renderer uses: the first enabled one; nullptr when there is none.
  static Light* Main(const World& world);
};

}  // namespace engine
