#pragma once
#include <string_view>

namespace engine {
class GameObject;
}
namespace fps {
class WeaponUnit;
}

// The game's rules in the framework's player and weapons, filled into their hook slots once, at
// start-up: the fixed health bonus and the health bar, the level failure on death, the HUD's
// ammunition and grenade counters and the stored grenade count, automatic fire with its fire
// buttons, the fired flag the soldiers wait for, the scope left on reload, the aim ray that
// turns the crosshair red over a target and fires on its own while automatic fire is on, and
// the underwater sound, heard only while sound effects are on.
namespace combat_hooks {

// Tags of the colliders the aim ray treats as targets.
bool IsTargetTag(std::string_view tag);
// The aim-ray step of a weapon: the ray from the main camera, its hit kept on the weapon, the
// crosshair turned red over a target, and there the weapon's fire operation while automatic
// fire is on (never for the grenade slot).
void Aim(fps::WeaponUnit& unit);
// The object of that name anywhere in the world (the crosshair the player creates), or null.
engine::GameObject* FindNamed(std::string_view name);

}  // namespace combat_hooks
