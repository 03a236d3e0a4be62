/*
 * Compares the numbers the director and the manager state with what the scene really holds. Both
 * checks count over LiveUnder, so an object that is off during a level does not count towards it.
 * The totals are compared level by level, while the backup groups belong to the whole scene and
 * are measured against the level with the most cameras.
 */
#include <algorithm>

#include "app/CampaignChecks.h"
#include "game/session/GameManager.h"
#include "platform/fps/Layers.h"

namespace {

int CargoTrucksAmong(const std::vector<engine::GameObject*>& objects) {
  return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](const engine::GameObject* object) {
    // The layer sets cargo trucks apart from other "Car" objects. A truck that also has an
    // ExplosiveProp counts among the enemies as well.
    return object->CompareTag("Car") && object->layer == fps::npcLayer;
  }));
}

}  // namespace

void CheckLevelTotals(const CampaignScene& scene, std::vector<std::string>& problems) {
  for (int level = 0; level < CampaignScene::levelCount; ++level) {
    engine::GameObject* root = scene.LevelRoot(level);
    if (!root) continue;
    const std::vector<engine::GameObject*> live = scene.LiveUnder(*root, level);
    const auto compare = [&](const CampaignScene::Totals& totals, int placed, const std::string& what) {
      const std::optional<int> total = totals.At(level);
      // A level without an entry is passed over here, because CheckLevelLists already reports a
      // list of the wrong length. An entry of 12 with 11 placed gives a line, and so does 11 with
      // 12 placed.
      if (!total || *total == placed) return;
      problems.push_back(scene.Problem(level, root,
                                       "\"" + std::string(totals.field) + "\" says " + std::to_string(*total) +
                                           " but the level holds " + std::to_string(placed) + " " + what));
    };
    compare(scene.enemyTotals(), EnemiesAmong(live), "enemies (soldiers, path walkers and \"Car\" props)");
    compare(scene.prisonerTotals(), TaggedAmong(live, "Prisoner"), "objects tagged \"Prisoner\"");
    compare(scene.computerTotals(), TaggedAmong(live, "Computer"), "objects tagged \"Computer\"");
    if (scene.cargoTotals())
      compare(*scene.cargoTotals(), CargoTrucksAmong(live), "cargo trucks (tagged \"Car\" on layer 13)");
  }
}

void CheckBackupWaves(const CampaignScene& scene, std::vector<std::string>& problems) {
  const GameManager* manager = scene.manager();
  if (!manager) return;
  const engine::GameObject* managerObject = &manager->gameObject();
  const auto& groups = manager->enemyBackupGroup;
  // The waves are the scene's, sent from the first at every level start, one for each camera
  // that sees the player: a level with n cameras can send the first n groups.
  int mostCameras = 0, busiestLevel = -1;
  for (int level = 0; level < CampaignScene::levelCount; ++level) {
    engine::GameObject* root = scene.LevelRoot(level);
    if (!root) continue;
    const int cameras = TaggedAmong(scene.LiveUnder(*root, level), "CameraTrigger");
    // The strict comparison keeps the first of equally busy levels: camera counts of 2, 3, 3 leave
    // mostCameras at 3 and busiestLevel at index 1, printed as level 2.
    if (cameras > mostCameras) {
      mostCameras = cameras;
      busiestLevel = level;
    }
    // Tested for every level, not just the busiest, so each level that has more cameras than there
    // are groups gets its own line.
    if (cameras > static_cast<int>(groups.size())) {
      problems.push_back(scene.Problem(
          level, root,
          std::to_string(cameras) + " cameras (\"CameraTrigger\") can call backup, but \"" + managerObject->name +
              "\" has " + std::to_string(groups.size()) + " groups in \"enemyBackupGroup\""));
    }
  }
  for (size_t index = 0; index < groups.size(); ++index) {
    engine::GameObject* group = groups[index].Get();
    if (!group) {
      problems.push_back(scene.Problem(-1, managerObject,
                                       "\"enemyBackupGroup\" entry " + std::to_string(index + 1) + " names no group"));
      continue;
    }
    if (group->activeSelf()) {
      problems.push_back(
          scene.Problem(-1, group, "the backup group is active in the file, so its soldiers fight before any alarm"));
    }
    // With mostCameras at 3, groups 0 to 2 have their enemies counted and later ones do not. When
    // no level has a camera every group stops here, so the message below is not reached while
    // busiestLevel is still -1.
    if (static_cast<int>(index) >= mostCameras) continue;  // never sent
    // The group is expected to be off in the file, so it is forced on for the count; soldiers
    // switched off inside it still do not count. Level -1 plays no level, which leaves any level
    // root off.
    const int enemies = EnemiesAmong(scene.LiveUnder(*group, -1, true));
    if (enemies != manager->enemiesToAdd) {
      problems.push_back(
          scene.Problem(-1, group,
                        "the backup group holds " + std::to_string(enemies) + " enemies but \"enemiesToAdd\" adds " +
                            std::to_string(manager->enemiesToAdd) + " to the total when it is called (level " +
                            std::to_string(busiestLevel + 1) + "'s cameras can call it)"));
    }
  }
}
