#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/session/GameManager.h"
#include "tests/menus/MenuTestSupport.h"

namespace fps {
class WeaponRack;
class WeaponUnit;
}  // namespace fps

namespace level_test {

// A small level scene built in code: a GameManager with every panel, banner, text and bar it
// refers to, the campaign's director with eight levels (roots, spawn markers, totals, one-page
// objectives), a player with the input record and a view pivot with the look controller, a
// rack of eight weapons (knife, six guns, grenades), the siren, two backup waves and the
// persistent analytics and save services. The
// mission counters start at 0 and the campaign is stored before the scene starts.
class LevelTest : public menu_test::MenuTest {
 public:
  // Builds the scene for "Desert" or "City" (any other text: the Desert director's scene
  // with that campaign stored), playing level `level`, then runs one frame.
  void Build(const std::string& campaign, int level = 0, int enemiesToAdd = 3);

  GameManager& Manager() { return *GameManager::instance; }
  fps::WeaponUnit& Weapon(int position);
  void RunFor(float seconds) { engine.RunFor(seconds); }
  void Frames(int count) { engine.Frames(count); }
  int StoredInt(const std::string& key);
};

}  // namespace level_test
