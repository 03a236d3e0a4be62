#include "app/CampaignChecks.h"
#include "game/missions/EnemyAi.h"
#include "platform/fps/WeaponUnit.h"

namespace {

// A level of the campaign whose enemies include a path walker, who may be its last, or -1.
int LevelWithPathWalker(const CampaignScene& scene) {
  for (int level = 0; level < CampaignScene::levelCount; ++level) {
    engine::GameObject* root = scene.LevelRoot(level);
    if (!root) continue;
    for (const engine::GameObject* object : scene.LiveUnder(*root, level)) {
      if (object->GetComponent<EnemyAi>()) return level;
    }
  }
  return -1;
}

}  // namespace

void CheckFinalShot(const CampaignScene& scene, std::vector<std::string>& problems) {
  if (scene.campaign() != "City") return;
  const int level = LevelWithPathWalker(scene);
  if (level < 0) return;
  for (const engine::GameObject* object : scene.objects()) {
    for (const fps::WeaponUnit* weapon : object->GetComponents<fps::WeaponUnit>()) {
      // The guns' hits play the shot. The grenade slot throws, and a knife's blow has no bullet
      // to follow: without one the last soldier falls at once.
      if (weapon->grenadeTemplate || weapon->melee() || (weapon->bulletTemplate && weapon->bulletPos)) continue;
      problems.push_back(scene.Problem(-1, object,
                                       "the WeaponUnit needs \"bulletTemplate\" and \"bulletPos\": a hit on the last "
                                       "enemy of level " +
                                           std::to_string(level + 1) + ", a path walker, spawns the final shot there"));
    }
  }
}
