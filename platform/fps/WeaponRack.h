#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace fps {

class WeaponUnit;

// The player's ordered weapon list. Position 0 is the knife, the last entry the grenade slot;
// the rack draws one owned weapon at a time, moves to the next or previous owned weapon while
// the input record's weapon-change value is above or below 0 (one step per change), and
// selects by number. Every initialisation of a weapon ends at that weapon's `drawn` slot.
class WeaponRack : public engine::Component {
 public:
  // Objects carrying a WeaponUnit, in rack order.
  std::vector<engine::Handle<engine::GameObject>> weaponOrder;
  // The slot number of the grenade weapon: its position, the last of weaponOrder.
  int grenadeWeapon = 0;
  // Position drawn at the start.
  int firstWeapon = 0;

  int currentWeapon() const { return current; }
  WeaponUnit* CurrentUnit() const;
  WeaponUnit* UnitAt(int position) const;
  // Draws the weapon at that position when it is owned.
  void SelectWeapon(int position);

 private:
  int current = -1;
};

}  // namespace fps
