/*
 * Hands the player health, ammo or a weapon once, then switches the item off. PickUpItem finds the
 * player's vitals and the rack under the main camera and lets Give do the handing over. Only if
 * that succeeds is the item marked as given, its sound played and a line of text flashed. A failed
 * attempt changes nothing, so the item can be tried again.
 */
#include "platform/fps/Pickup.h"

#include <cctype>
#include <cmath>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/PickupFlash.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"

namespace fps {
namespace {

// The position of a name is its Kind value: KindNamed casts the index to the enum and Line indexes
// back, so the order has to match the enum's.
constexpr const char* kindNames[] = {"health", "food", "drink", "ammo", "weapon"};

const engine::Registration<Pickup> registration("Pickup", [](engine::TypeBuilder<Pickup>& type) {
  type.Field("kind", &Pickup::kind)
      .Field("amount", &Pickup::amount)
      .Field("weaponNumber", &Pickup::weaponNumber)
      .Field("label", &Pickup::label)
      .Field("pickupSound", &Pickup::pickupSound)
      .Field("flashColor", &Pickup::flashColor)
      .Method("PickUpItem", &Pickup::PickUpItem)
      .Check([](const Pickup& pickup, engine::CheckReport& report) {
        if (!Pickup::KindNamed(pickup.kind)) {
          std::string known;
          for (const char* name : kindNames) known += std::string(known.empty() ? "" : ", ") + "\"" + name + "\"";
          report.Problem("kind", "\"" + pickup.kind + "\" is not a kind of pickup (known: " + known + ")");
        }
        if (!std::isfinite(pickup.amount)) report.Problem("amount", "must be a number");
        const bool arms = pickup.kind == "ammo" || pickup.kind == "weapon";
        // Food and drink are left out, so their amount may be negative.
        if ((pickup.kind == "health" || arms) && pickup.amount < 0.0f) {
          report.Problem("amount", "a " + pickup.kind + " pickup gives: it must be 0 or more");
        }
        // Give cuts the amount to an int, so 7.5 rounds would silently become 7.
        if (arms && pickup.amount != std::floor(pickup.amount)) {
          report.Problem("amount", "rounds come whole: " + std::to_string(pickup.amount) + " is not a whole number");
        }
        if (pickup.kind == "weapon" && pickup.weaponNumber < 0) {
          report.Problem("weaponNumber", "a weapon pickup names the weapon's position in the rack (0 or more)");
        }
        if (pickup.kind == "ammo" && pickup.weaponNumber < -1) {
          report.Problem("weaponNumber", "the weapon's position in the rack, or -1 for the one drawn");
        }
      });
});

std::string Upper(std::string text) {
  // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
  // which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::optional<Pickup::Kind> Pickup::KindNamed(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(kindNames)); ++i) {
    if (name == kindNames[i]) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

void Pickup::PickUpItem() {
  // Stops a second call from giving the item twice.
  if (given) return;
  const std::optional<Kind> what = KindNamed(kind);
  engine::GameObject* player = CameraControl::Player();
  PlayerVitals* vitals = player ? player->GetComponent<PlayerVitals>() : nullptr;
  if (!what || !vitals) return;
  const engine::Camera* camera = engine::Camera::Main(engine::World::current());
  // The rack may be null here; health, food and drink do not need one, and Give refuses the other
  // kinds without it.
  WeaponRack* rack = camera ? camera->gameObject().GetComponentInChildren<WeaponRack>(true) : nullptr;
  if (!Give(*what, *vitals, rack)) {
    engine::Log("Pickup on \"" + gameObject().Path() + "\": the player's rack has no weapon at " +
                std::to_string(weaponNumber) + "; nothing given");
    return;
  }
  given = true;
  // Played from the player's own source, as this object is switched off below.
  if (auto* source = player->GetComponent<engine::AudioSource>(); source && pickupSound) {
    source->PlayOneShot(pickupSound);
  }
  for (PickupFlash* flash : engine::World::current().FindObjectsOfType<PickupFlash>()) {
    // A label set on the item takes the place of the text made by Line.
    flash->Flash(label.empty() ? Line(*what, rack) : label, flashColor);
  }
  gameObject().SetActive(false);
}

bool Pickup::Give(Kind what, PlayerVitals& vitals, WeaponRack* rack) const {
  const int rounds = static_cast<int>(amount);
  switch (what) {
    case Kind::Health: vitals.HealPlayer(amount); return true;
    case Kind::Food:
    case Kind::Drink: vitals.HealPlayer(amount, true); return true;
    case Kind::Ammo: {
      // No rack gives no unit, a negative number means the weapon in hand, and otherwise the
      // number is a position in the rack.
      WeaponUnit* unit = !rack ? nullptr : weaponNumber < 0 ? rack->CurrentUnit() : rack->UnitAt(weaponNumber);
      if (!unit) return false;
      unit->GiveAmmo(rounds);
      return true;
    }
    case Kind::Weapon:
      // Tested before giving, so that an empty position is reported as a failure and Line can
      // later rely on a unit being there.
      if (!rack || !rack->UnitAt(weaponNumber)) return false;
      rack->GiveWeapon(weaponNumber, rounds);
      return true;
  }
  return false;
}

std::string Pickup::Line(Kind what, const WeaponRack* rack) const {
  // Rounded for display only: healing by 12.5 shows as 13.
  const std::string number = std::to_string(static_cast<int>(std::lround(amount)));
  // Dereferences without a test, so call this for a weapon only after Give has returned true.
  if (what == Kind::Weapon) return Upper(rack->UnitAt(weaponNumber)->gameObject().name);
  // A negative number brings its own sign, so the results look like "+25 HEALTH" or "-5 DRINK".
  return (amount >= 0.0f ? "+" : "") + number + " " + Upper(kindNames[static_cast<int>(what)]);
}

}  // namespace fps
