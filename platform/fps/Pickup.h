#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace fps {

class PlayerVitals;
class WeaponRack;

// An item lying in the level that gives its content to the player once, when it is sent the
// named message "PickUpItem" (sent to a touched object and its parents; the game's trigger
// volume or the framework's PickupCollector sends it). It plays its sound on the player, flashes
// the HUD (the scene's PickupFlash) and leaves the level (its object is deactivated).
//
// Kinds: "health" heals by `amount`; "food" and "drink" heal by `amount` as nourishment (a
// spoiled one, below 0, takes hit points without a report); "ammo" puts `amount` rounds into the
// reserve of the rack's weapon at `weaponNumber` (-1: the one drawn); "weapon" gives the player
// the rack's weapon at `weaponNumber` with `amount` rounds in reserve, drawn if it is new to him.
class Pickup : public engine::Component {
 public:
  enum class Kind { Health, Food, Drink, Ammo, Weapon };

  std::string kind = "health";
  float amount = 25.0f;
  // Position in the player's weapon rack (Knife 0, Pistol 1, ...).
  int weaponNumber = -1;
  // The HUD's line; empty: made from the kind and amount ("+25 HEALTH").
  std::string label;
  std::shared_ptr<const engine::AudioClip> pickupSound;
  engine::Color flashColor{0.35f, 1.0f, 0.45f, 1.0f};

  void PickUpItem();
  bool taken() const { return given; }

  // The kind named by a scene's text; none for a name it does not know.
  static std::optional<Kind> KindNamed(const std::string& name);

 private:
  bool Give(Kind what, PlayerVitals& vitals, WeaponRack* rack) const;
  std::string Line(Kind what, const WeaponRack* rack) const;

  bool given = false;
};

}  // namespace fps
