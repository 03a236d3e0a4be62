#pragma once
#include <functional>
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace fps {

class DamageFlash;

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

  // Guarding (a melee weapon sets it while its guard is up): melee damage from an attacker
  // within blockAngle degrees of the view's forward loses blockReduction of its amount.
  bool blocking = false;
  float blockReduction = 0.5f;
  float blockAngle = 60.0f;

  // The framework's own displays, each optional: a Text showing the hit points and the red
  // flash at the screen's edge.
  engine::Handle<engine::GameObject> healthText;
  engine::Handle<DamageFlash> damageFlash;
  // Played on the player's first AudioSource.
  std::shared_ptr<const engine::AudioClip> hurtSound;
  std::shared_ptr<const engine::AudioClip> deathSound;
  // Seconds after death until the framework reloads the scene on its own (the test range);
  // 0 leaves what follows a death to the game (the level-fail flow).
  float restartDelay = 0.0f;

  // Damage from `attacker` (null for none, e.g. a fall or a blast); ignored below 1 hit point.
  void ApplyDamage(float amount, engine::Transform* attacker = nullptr, bool melee = false);
  // Heals by `amount`; from hunger or thirst a negative amount is taken without a report.
  void HealPlayer(float amount, bool hungerThirst = false);
  bool dead() const { return isDead; }
  // The crosshair made at start, or null (no template, or not started yet).
  engine::GameObject* crosshair() const { return crosshairObject.Get(); }

  void Start() override;
  // Hit points set below 1 from outside (a fatal blast sets them to 0) end the player too.
  void Update() override;

 private:
  float Blocked(float amount, const engine::Transform* attacker) const;
  void Die();
  engine::Sequence RestartLater();
  void ShowHitPoints() const;
  void Play(const std::shared_ptr<const engine::AudioClip>& clip) const;

  bool isDead = false;
  engine::Handle<engine::GameObject> crosshairObject;
};

}  // namespace fps
