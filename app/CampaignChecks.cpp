/*
 * Turns a built scene into a list of problem lines, empty when no check objects or the scene has
 * no level director. One CampaignScene is looked up and handed to the checks in turn; they append
 * to a shared vector, so the report keeps their order. The check defined here looks at the
 * director's own per-level lists, first their lengths and then the entries they do hold.
 */
#include "app/CampaignChecks.h"

#include <algorithm>

#include "game/missions/LevelDirector.h"

std::vector<std::string> CheckCampaignScene(const engine::BuiltScene& built, const std::string& label) {
  const std::optional<CampaignScene> scene = CampaignScene::Find(built, label);
  if (!scene) return {};
  std::vector<std::string> problems;
  CheckLevelLists(*scene, problems);
  CheckLevelTotals(*scene, problems);
  CheckBackupWaves(*scene, problems);
  CheckTaggedObjects(*scene, problems);
  CheckFinalShot(*scene, problems);
  CheckNavigation(*scene, problems);
  return problems;
}

void CheckLevelLists(const CampaignScene& scene, std::vector<std::string>& problems) {
  const LevelDirector& director = scene.director();
  const std::string type = scene.campaign() == "Desert" ? "DesertLevelHandler" : "CityLevelHandler";
  // Both 7 and 9 entries give a line, as the length must be exactly eight. Level -1 leaves the
  // level out, since the length concerns the whole list.
  const auto entries = [&](const char* field, size_t size) {
    if (size == CampaignScene::levelCount) return;
    problems.push_back(scene.Problem(-1, &scene.directorObject(),
                                     type + " \"" + field + "\" holds " + std::to_string(size) +
                                         " entries; the campaign has " + std::to_string(CampaignScene::levelCount) +
                                         " levels"));
  };
  entries("objectiveArray", director.objectiveArray.size());
  entries("playerPos", director.playerPos.size());
  entries(scene.rootsField(), scene.levelRoots().size());
  for (const CampaignScene::Totals* totals : {&scene.enemyTotals(), &scene.prisonerTotals(), &scene.computerTotals()}) {
    entries(totals->field, totals->values->size());
  }
  if (scene.cargoTotals()) entries(scene.cargoTotals()->field, scene.cargoTotals()->values->size());

  // Runs over the list's own size, not levelCount, so a short list is not read past its end; its
  // length is already reported above.
  for (size_t level = 0; level < director.objectiveArray.size(); ++level) {
    const ObjectiveRecord& objective = director.objectiveArray[level];
    if (objective.objectiveHeading.empty() || objective.objectiveText.empty()) {
      problems.push_back(scene.Problem(
          static_cast<int>(level), &scene.directorObject(),
          "the objective needs a heading (\"objectiveHeading\") and at least one page (\"objectiveText\")"));
    }
  }
  for (size_t level = 0; level < director.playerPos.size(); ++level) {
    if (!director.playerPos[level]) {
      problems.push_back(
          scene.Problem(static_cast<int>(level), &scene.directorObject(), "\"playerPos\" names no spawn point"));
    }
  }
  const std::vector<engine::GameObject*>& roots = scene.levelRoots();
  for (size_t level = 0; level < roots.size(); ++level) {
    const engine::GameObject* root = roots[level];
    const int shown = static_cast<int>(level);
    // Null is tested first so that two empty entries are not taken for a shared root. The search
    // then finds `root` at its own index or earlier: with one object at indexes 0 and 2, level 3
    // is reported as sharing the root of level 1, and the active flag is judged only at index 0.
    if (!root) {
      problems.push_back(scene.Problem(shown, &scene.directorObject(),
                                       std::string("\"") + scene.rootsField() + "\" names no level root"));
    } else if (const auto first = std::find(roots.begin(), roots.end(), root); first != roots.begin() + shown) {
      problems.push_back(
          scene.Problem(shown, root, "is also the root of level " + std::to_string(first - roots.begin() + 1)));
    } else if (root->activeSelf()) {
      problems.push_back(
          scene.Problem(shown, root, "the level root is active in the file, so its content is live in every level"));
    }
  }
}
