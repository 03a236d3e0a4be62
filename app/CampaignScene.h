#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneFile.h"

class GameManager;
class LevelDirector;

// A campaign scene as built from its file, nothing woken: its level director with the lists it
// keeps per level, its manager, and which objects each level has live, for the checks of its
// content. Levels are named to the author as a player counts them, from 1.
class CampaignScene {
 public:
  static constexpr int levelCount = 8;

  // A per-level list of integers of the director, under its field name.
  struct Totals {
    const char* field = "";
    const std::vector<int>* values = nullptr;
    // The entry of a level, or nullopt where the list has none.
    std::optional<int> At(int level) const;
  };

  // The campaign scene of a built file: one whose objects carry a DesertLevelHandler or a
  // CityLevelHandler. Nullopt for any other scene.
  static std::optional<CampaignScene> Find(const engine::BuiltScene& scene, std::string label);

  const std::string& campaign() const { return campaignName; }
  // The scene file's name as the checks give it.
  const std::string& file() const { return label; }
  const LevelDirector& director() const { return *levelDirector; }
  const engine::GameObject& directorObject() const;
  // Null when the scene has none.
  const GameManager* manager() const { return gameManager; }
  const std::vector<engine::GameObject*>& roots() const { return sceneRoots; }
  const std::vector<engine::GameObject*>& objects() const { return allObjects; }

  // The director's field names and values of the level roots and of the totals; cargo is the
  // City's only.
  const char* rootsField() const { return levelRootsField; }
  const std::vector<engine::GameObject*>& levelRoots() const { return rootsOfLevels; }
  const Totals& enemyTotals() const { return enemies; }
  const Totals& prisonerTotals() const { return prisoners; }
  const Totals& computerTotals() const { return computers; }
  const std::optional<Totals>& cargoTotals() const { return cargo; }

  // The root of a level, or null where the director names none.
  engine::GameObject* LevelRoot(int level) const;
  // The level index whose root `object` is (or is under), or -1.
  int LevelOf(const engine::GameObject& object) const;

  // Whether an object is switched on by itself while `level` is played (-1: none): its own
  // active flag, except that the director switches that level's root on and every other off.
  bool SwitchedOn(const engine::GameObject& object, int level) const;
  // `top` (taken as switched on when `forceTop`) and everything under it that is live while
  // `level` is played.
  std::vector<engine::GameObject*> LiveUnder(engine::GameObject& top, int level, bool forceTop = false) const;

  // One problem line: "Map1.json, level 3: \"Levels/Level3/Guard\": what" (without the level
  // part for -1, without the object for null).
  std::string Problem(int level, const engine::GameObject* object, const std::string& what) const;

 private:
  CampaignScene() = default;
  void Use(const char* name, const LevelDirector& director, const char* rootsField,
           const std::vector<engine::Handle<engine::GameObject>>& roots, Totals enemyTotals, Totals prisonerTotals,
           Totals computerTotals);

  std::string label;
  std::string campaignName;
  const LevelDirector* levelDirector = nullptr;
  const GameManager* gameManager = nullptr;
  std::vector<engine::GameObject*> sceneRoots;
  std::vector<engine::GameObject*> allObjects;
  const char* levelRootsField = "";
  std::vector<engine::GameObject*> rootsOfLevels;
  Totals enemies, prisoners, computers;
  std::optional<Totals> cargo;
};

// The enemies whose deaths the kill objective counts among these objects: framework soldiers
// (each CharacterHealth), path-walking soldiers (each EnemyAi) and vehicle props (each
// ExplosiveProp on an object tagged "Car").
int EnemiesAmong(const std::vector<engine::GameObject*>& objects);
// The first component of type T among the scene's objects, or null.
template <class T>
const T* FirstOf(const CampaignScene& scene) {
  for (const engine::GameObject* object : scene.objects()) {
    if (const T* component = object->GetComponent<T>()) return component;
  }
  return nullptr;
}
// How many of these objects carry `tag`.
int TaggedAmong(const std::vector<engine::GameObject*>& objects, const std::string& tag);
// A world position as "(x, y, z)" to one decimal.
std::string Where(const engine::Vector3& point);
