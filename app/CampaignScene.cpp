/*
 * Reads a built scene into one object that the checks can question: the director's per-level
 * lists, the game manager, and which objects are live while a given level is played. Find walks
 * the objects once and Use stores what the director names. SwitchedOn then answers for a single
 * object, LiveUnder applies it down a tree, and the counting helpers work on the resulting list.
 * Nothing is switched on or off here. The stored pointers lead into the built scene, which must
 * outlive the result.
 */
#include "app/CampaignScene.h"

#include <cstdio>
#include <functional>

#include "game/missions/CityLevelHandler.h"
#include "game/missions/DesertLevelHandler.h"
#include "game/missions/EnemyAi.h"
#include "game/session/GameManager.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"

namespace {

std::vector<engine::GameObject*> Targets(const std::vector<engine::Handle<engine::GameObject>>& handles) {
  std::vector<engine::GameObject*> objects;
  // An empty handle stays in the list as null, so an entry's index is still its level.
  for (const auto& handle : handles) objects.push_back(handle.Get());
  return objects;
}

}  // namespace

std::optional<int> CampaignScene::Totals::At(int level) const {
  // The sign is tested before the cast, because -1 would turn into a huge index. `values` must be
  // set, as Find does for the totals it fills in.
  if (level < 0 || level >= static_cast<int>(values->size())) return std::nullopt;
  return (*values)[static_cast<size_t>(level)];
}

std::optional<CampaignScene> CampaignScene::Find(const engine::BuiltScene& scene, std::string label) {
  CampaignScene campaign;
  for (const auto& object : scene.objects) {
    campaign.allObjects.push_back(object.get());
    if (!campaign.gameManager) campaign.gameManager = object->GetComponent<GameManager>();
    // The first director found is kept, but the walk goes on: `allObjects` needs every object, and
    // the manager may come after the director.
    if (campaign.levelDirector) continue;
    if (auto* desert = object->GetComponent<DesertLevelHandler>()) {
      campaign.Use("Desert", *desert, "desertLevelNum", desert->desertLevelNum,
                   {"desertTotalEnemies", &desert->desertTotalEnemies},
                   {"desertTotalPrisoners", &desert->desertTotalPrisoners},
                   {"desertTotalComputers", &desert->desertTotalComputers});
    } else if (auto* city = object->GetComponent<CityLevelHandler>()) {
      campaign.Use("City", *city, "cityLevelNum", city->cityLevelNum, {"cityTotalEnemies", &city->cityTotalEnemies},
                   {"cityTotalPrisoners", &city->cityTotalPrisoners},
                   {"cityTotalComputers", &city->cityTotalComputers});
      campaign.cargo = Totals{"cityTotalCargo", &city->cityTotalCargo};
    }
  }
  if (!campaign.levelDirector) return std::nullopt;
  campaign.label = std::move(label);
  campaign.sceneRoots = scene.roots;
  return campaign;
}

void CampaignScene::Use(const char* name, const LevelDirector& director, const char* rootsField,
                        const std::vector<engine::Handle<engine::GameObject>>& roots, Totals enemyTotals,
                        Totals prisonerTotals, Totals computerTotals) {
  campaignName = name;
  levelDirector = &director;
  levelRootsField = rootsField;
  rootsOfLevels = Targets(roots);
  enemies = enemyTotals;
  prisoners = prisonerTotals;
  computers = computerTotals;
}

const engine::GameObject& CampaignScene::directorObject() const { return levelDirector->gameObject(); }

engine::GameObject* CampaignScene::LevelRoot(int level) const {
  if (level < 0 || level >= static_cast<int>(rootsOfLevels.size())) return nullptr;
  return rootsOfLevels[static_cast<size_t>(level)];
}

int CampaignScene::LevelOf(const engine::GameObject& object) const {
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    for (size_t level = 0; level < rootsOfLevels.size(); ++level) {
      if (rootsOfLevels[level] == o) return static_cast<int>(level);
    }
  }
  return -1;
}

bool CampaignScene::SwitchedOn(const engine::GameObject& object, int level) const {
  bool isRoot = false;
  for (size_t index = 0; index < rootsOfLevels.size(); ++index) {
    // A match for another level does not end the search, since one object may be listed twice.
    // With roots A, B, A and level 2, index 0 only marks A as a root and index 2 answers true. An
    // object that is the root of other levels only counts as off, whatever its own flag says.
    if (rootsOfLevels[index] != &object) continue;
    if (static_cast<int>(index) == level) return true;
    isRoot = true;
  }
  return !isRoot && object.activeSelf();
}

std::vector<engine::GameObject*> CampaignScene::LiveUnder(engine::GameObject& top, int level, bool forceTop) const {
  std::vector<engine::GameObject*> live;
  // `forceTop` skips the test for `top` alone, so a group that is off in the file can still be
  // looked into; its children are tested as usual.
  if (!forceTop && !SwitchedOn(top, level)) return live;
  const std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& object) {
    live.push_back(&object);
    for (engine::GameObject* child : object.children()) {
      // A child that is off is not entered, so everything under it is left out even where its own
      // flag is on.
      if (SwitchedOn(*child, level)) visit(*child);
    }
  };
  visit(top);
  return live;
}

std::string CampaignScene::Problem(int level, const engine::GameObject* object, const std::string& what) const {
  std::string line = label;
  if (level >= 0) line += ", level " + std::to_string(level + 1);
  line += ": ";
  if (object) line += "\"" + object->Path() + "\": ";
  return line + what;
}

int EnemiesAmong(const std::vector<engine::GameObject*>& objects) {
  int enemies = 0;
  for (const engine::GameObject* object : objects) {
    // Components are counted, not objects: one object with both a CharacterHealth and an EnemyAi
    // adds 2, and a "Car" without an ExplosiveProp adds nothing by its tag.
    enemies += static_cast<int>(object->GetComponents<fps::CharacterHealth>().size());
    enemies += static_cast<int>(object->GetComponents<EnemyAi>().size());
    if (object->CompareTag("Car")) enemies += static_cast<int>(object->GetComponents<fps::ExplosiveProp>().size());
  }
  return enemies;
}

int TaggedAmong(const std::vector<engine::GameObject*>& objects, const std::string& tag) {
  int tagged = 0;
  for (const engine::GameObject* object : objects) tagged += object->CompareTag(tag) ? 1 : 0;
  return tagged;
}

std::string Where(const engine::Vector3& point) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", point.x, point.y, point.z);
  return text;
}
