// The campaign levels as the benchmarks play them: the heaviest of the levels the two campaign
// scenes hold, started as the menu starts it (the campaign and level chosen, the scene loaded,
// the objective pages turned and Start pressed), and a fight in it where every soldier has heard
// the player's shot and the player holds the trigger. Included by one benchmark program each.
#pragma once

#include <string>
#include <vector>

#include "game/controls/InputControl.h"
#include "game/missions/LevelDirector.h"
#include "game/storage/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/NpcBrain.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"

namespace bench_levels {

struct Level {
  std::string campaign;  // "Desert" or "City"
  std::string scene;     // "Map1" or "Map2"
  int index = -1;        // 0 to 7
  int soldiers = 0;      // the soldiers placed in its root
  int objects = 0;       // every object under its root
  bool found() const { return index >= 0; }
  std::string name() const { return campaign + " level " + std::to_string(index + 1); }
};

inline int CountObjects(const engine::GameObject& root) {
  int count = 1;
  for (const engine::GameObject* child : root.children()) count += CountObjects(*child);
  return count;
}

inline LevelDirector* Director(engine::World& world) {
  const std::vector<LevelDirector*> directors = world.FindObjectsOfType<LevelDirector>();
  return directors.empty() ? nullptr : directors.front();
}

// Every level the two campaign scenes hold whose root holds anything (a level not built yet has
// an empty root or none), in campaign order. The engine is left on the main menu, after its
// first start, which gives a new player the pistol as it does on a phone.
inline std::vector<Level> Levels(engine::Engine& engine) {
  std::vector<Level> levels;
  for (const auto& [campaign, scene] : {std::pair{"Desert", "Map1"}, std::pair{"City", "Map2"}}) {
    engine.scenes().LoadSceneNow(scene, engine.world());
    LevelDirector* director = Director(engine.world());
    if (!director) continue;
    const std::vector<engine::Handle<engine::GameObject>>& roots = director->LevelRoots();
    for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
      if (!roots[i] || roots[i]->children().empty()) continue;
      levels.push_back({campaign, scene, i,
                        static_cast<int>(roots[i]->GetComponentsInChildren<fps::NpcBrain>(true).size()),
                        CountObjects(*roots[i])});
    }
  }
  engine.scenes().LoadSceneNow("MainMenu", engine.world());
  for (int frame = 0; frame < 2; ++frame) engine.Step(1.0f / 60);
  return levels;
}

// The level with the most soldiers, then the most objects.
inline Level HeaviestLevel(engine::Engine& engine) {
  Level heaviest;
  for (const Level& level : Levels(engine)) {
    if (!heaviest.found() || level.soldiers > heaviest.soldiers ||
        (level.soldiers == heaviest.soldiers && level.objects > heaviest.objects)) {
      heaviest = level;
    }
  }
  return heaviest;
}

// The menu's choice of campaign and level, as the level selection makes it.
inline void Choose(const Level& level) {
  Constants::SetMode(level.campaign);
  Constants::levelSelected = level.index;
  (level.campaign == "Desert" ? Constants::desertLevelSelected : Constants::cityLevelSelected) = level.index;
}

// Presses the button at `path` if it is shown; false when it is not.
inline bool Press(engine::World& world, const char* path) {
  engine::GameObject* object = world.FindByPath(path);
  if (!object || !object->activeInHierarchy()) return false;
  auto* button = object->GetComponent<engine::Button>();
  if (!button) return false;
  button->Press();
  return true;
}

// Steps on until the objective's last page is shown, then presses Start.
inline void PastTheObjective(engine::Engine& engine) {
  for (int frame = 0; frame < 600; ++frame) {
    engine.Step(1.0f / 60);
    if (Press(engine.world(), "Canvas/ObjectiveDialogue/Box/StartButton")) break;
    Press(engine.world(), "Canvas/ObjectiveDialogue/Box/NextButton");
  }
  for (int frame = 0; frame < 30; ++frame) engine.Step(1.0f / 60);
}

inline void Start(engine::Engine& engine, const Level& level) {
  Choose(level);
  engine.scenes().LoadSceneNow(level.scene, engine.world());
  PastTheObjective(engine);
}

// The player stands where the level puts them, cannot die, and holds the trigger; every soldier
// of the level is told where the player is and attacks, and does not fall.
class Fight {
 public:
  explicit Fight(engine::Engine& engine) : engine(engine) {
    for (fps::PlayerVitals* vitals : engine.world().FindObjectsOfType<fps::PlayerVitals>()) {
      vitals->invulnerable = true;
      for (fps::NpcBrain* brain : engine.world().FindObjectsOfType<fps::NpcBrain>()) {
        brain->Alert(vitals->transform().position());
      }
    }
    // Soldiers too tough to fall while the figures are taken, so the fight stays full.
    for (fps::CharacterHealth* soldier : engine.world().FindObjectsOfType<fps::CharacterHealth>()) {
      soldier->hitPoints = 1e9f;
    }
    racks = engine.world().FindObjectsOfType<fps::WeaponRack>();
    if (InputControl::instance) InputControl::instance->Fire(true);
  }
  ~Fight() {
    if (InputControl::instance) InputControl::instance->Fire(false);
  }

  // One frame of the fight, with a magazine that never runs dry.
  void Frame() {
    for (fps::WeaponRack* rack : racks) {
      if (fps::WeaponUnit* unit = rack->CurrentUnit()) unit->bulletsLeft = unit->bulletsPerClip;
    }
    engine.Step(1.0f / 60);
  }

  // The soldiers of the level fighting now (not on patrol or watch).
  int SoldiersFighting() const {
    int fighting = 0;
    for (fps::NpcBrain* brain : engine.world().FindObjectsOfType<fps::NpcBrain>()) {
      const fps::NpcBrain::Mode mode = brain->mode();
      if (mode != fps::NpcBrain::Mode::Patrol && mode != fps::NpcBrain::Mode::Watch) ++fighting;
    }
    return fighting;
  }

 private:
  engine::Engine& engine;
  std::vector<fps::WeaponRack*> racks;
};

}  // namespace bench_levels
