#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace fps {

class InputRecord;

// The player's hit points, damage, healing and death, on the player object. When it starts it
// sets the time scale to 1 and creates the crosshair object "Crosshair(Clone)" from its template.
//
// Hook slots: the game fills them once, when it registers its components; the framework calls
// each at its fixed point and works with it empty.
class PlayerVitals : public engine::Component {
 public:
  struct Hooks {
    // When the component starts, after its own display exists, before it first shows the hit
    // points.
    std::function<void(PlayerVitals&)> started;
    // After a damage's subtraction from the hit points, before the framework's display update.
    std::function<void(PlayerVitals&)> damaged;
    // After a heal changed the hit points (not for hunger or thirst below 0).
    std::function<void(PlayerVitals&)> healed;
    // After the framework's own death steps (sound and effects).
    std::function<void(PlayerVitals&)> died;
  };
  static Hooks& hooks();

  float hitPoints = 100.0f;
  float maximumHitPoints = 100.0f;
  bool invulnerable = false;
  // Set while the level restarts: the input record drops fire while it is set.
  bool restarting = false;
  // Game time of the last damage taken.
  float lastHitTime = 0.0f;
  // Inactive template of the crosshair, copied under its parent when the component starts.
  engine::Handle<engine::GameObject> crosshairTemplate;

  // Damage from `attacker` (null for none, e.g. a fall or a blast); ignored below 1 hit point.
  void ApplyDamage(float amount, engine::Transform* attacker = nullptr, bool melee = false);
  // Heals by `amount`; from hunger or thirst a negative amount is taken without a report.
  void HealPlayer(float amount, bool hungerThirst = false);
  bool dead() const { return isDead; }

 private:
  bool isDead = false;
};

}  // namespace fps
