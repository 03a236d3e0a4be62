// The hook slots of the framework classes, each a function-local static so that the game's
// registration blocks can fill them from any translation unit at start-up.
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WaterVolume.h"
#include "platform/fps/WeaponUnit.h"

namespace fps {

PlayerVitals::Hooks& PlayerVitals::hooks() {
  static Hooks slots;
  return slots;
}

WeaponUnit::Hooks& WeaponUnit::hooks() {
  static Hooks slots;
  return slots;
}

CharacterHealth::Hooks& CharacterHealth::hooks() {
  static Hooks slots;
  return slots;
}

ExplosiveProp::Hooks& ExplosiveProp::hooks() {
  static Hooks slots;
  return slots;
}

WaterVolume::Hooks& WaterVolume::hooks() {
  static Hooks slots;
  return slots;
}

}  // namespace fps
