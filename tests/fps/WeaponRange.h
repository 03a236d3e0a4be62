#pragma once
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/fps/WeaponUnit.h"
#include "tests/support/EmptyHooks.h"
#include "tests/support/TestEngine.h"

namespace engine {
class GameObject;
}

namespace fps {
class InputRecord;
class LookState;
class WeaponRack;
}  // namespace fps

namespace testing_support {

// A small firing range for the weapons, headless: ground, the player (input record, view pivot
// with its look state) and the main camera at eye height looking along +Z, carrying the rack:
// 0 knife, 1 pistol (drawn first), 2 rifle (not owned), 3 grenades (two, with a blast of 150
// over 5 m). Every gun shoots
// dead straight (no spread). `extra` adds objects at the root (JSON object entries, each led by
// a comma); `weaponFields` adds fields to every WeaponUnit ("name": value pairs, comma-led).
// The weapons' hook slots are empty for the range's lifetime; a test fills the ones it records
// before the first frame, which starts the rack and draws the pistol.
class WeaponRange {
 public:
  enum Position { knife = 0, pistol = 1, rifle = 2, grenades = 3 };
  static constexpr float eyeHeight = 1.6f;

  explicit WeaponRange(const std::string& extra = "", const std::string& weaponFields = "");

  void Frames(int count) { engine.Frames(count); }
  void RunFor(float seconds) { engine.RunFor(seconds); }
  // Frames until the drawn weapon is ready to fire.
  void WaitUntilReady();
  fps::WeaponUnit& Unit(int position) const;
  engine::GameObject* Find(const std::string& path);

  EmptyHooks<fps::WeaponUnit> emptyHooks;
  TestEngine engine;
  fps::WeaponRack* rack = nullptr;
  fps::InputRecord* input = nullptr;
  fps::LookState* look = nullptr;
};

// A box collider object entry (comma-led) for WeaponRange's `extra`.
std::string BoxEntry(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size,
                     int layer = 0, const std::string& components = "");

}  // namespace testing_support
