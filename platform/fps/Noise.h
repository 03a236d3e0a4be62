#pragma once
#include <functional>

#include "platform/engine/Math.h"

namespace fps {

// Loud events that soldiers can hear: shots, explosions, impacts. Whoever makes a noise emits
// it; listeners (the soldiers' perception) are told at once, on the main thread.
class Noise {
 public:
  enum class Kind { Shot, Explosion, Impact };
  struct Event {
    Kind kind;
    engine::Vector3 position;
    // Heard within this many metres.
    float radius;
    // The object that made it (the player, a soldier), or null.
    const void* source;
  };
  using Listener = std::function<void(const Event&)>;

  static void Emit(const Event& event);
  // Returns a number to stop listening with.
  static int Listen(Listener listener);
  static void StopListening(int id);
};

}  // namespace fps
