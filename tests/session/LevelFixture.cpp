/*
 * Writes a complete level scene as JSON text, has the engine build it and hands it to the test's
 * world. Small string helpers produce the canvas parts, mostly with one word as id, name and
 * manager field, so that a reference and a canvas path read alike. Build first stores campaign,
 * level and counters, then builds the scene, adds the weapon rack by hand and connects it to the
 * manager. Only then does it run the first frame, because the components read the stored values
 * and the rack when they start.
 */
#include "tests/session/LevelFixture.h"

#include "game/storage/Constants.h"
#include "game/storage/DataManager.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneFile.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"

namespace level_test {
namespace {

// The extra fields are pasted in as raw JSON after the type. They must be valid and start without
// a comma, as the comma is added here when there are any.
std::string Widget(const std::string& id, const std::string& type, const std::string& fields = "") {
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": ")" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// Panels start inactive, so a test that finds one active knows that something showed it.
std::string Panel(const std::string& id, const std::string& children = "") {
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "active": false, "children": [)" + children + "]}";
}

// Puts commas only between the entries, so the result can stand alone in a child list or be
// followed by more entries.
std::string Texts(const std::vector<std::string>& ids) {
  std::string all;
  for (const std::string& id : ids) all += (all.empty() ? "" : ", ") + Widget(id, "Text");
  return all;
}

// Each entry begins with a comma, because the text is appended to an object that already has
// fields. "pausePanel" becomes a field of that name that refers to the object with that id.
std::string Refs(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += ", \"" + name + "\": \"" + name + "\"";
  return all;
}

// Any campaign other than "City" gets the Desert director; the campaign text itself is stored by
// Build.
std::string LevelScene(const std::string& campaign, int enemiesToAdd) {
  const bool city = campaign == "City";
  const std::string prefix = city ? "city" : "desert";
  // Level n has 10 + n enemies, so level 3 has 13. As the totals differ, a number taken from the
  // wrong level stands out.
  std::string levels, markers, objectives, totals = "[10, 11, 12, 13, 14, 15, 16, 17]";
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    levels += std::string(i ? ", " : "") + R"({"id": "level)" + n + R"(", "name": "Level)" + n + R"(", "active": false})";
    // The marker's x is its level number: level 5 starts at (5, 0, 2).
    markers += std::string(i ? ", " : "") + R"({"id": "spawn)" + n + R"(", "name": "Spawn)" + n +
               R"(", "transform": {"position": [)" + n + R"(, 0, 2]}})";
    objectives += std::string(i ? ", " : "") + R"({"objectiveHeading": ["Heading )" + n +
                  R"(", "unused"], "objectiveText": ["Go"]})";
  }
  // Makes a JSON array of quoted ids in ascending order, so the position in the array is the level
  // index: "spawn" with 2 gives spawn0 and spawn1.
  const auto list = [](const std::string& id, int count) {
    std::string ids;
    for (int i = 0; i < count; ++i) ids += std::string(i ? ", " : "") + "\"" + id + std::to_string(i) + "\"";
    return "[" + ids + "]";
  };
  // No level has prisoners, computers or cargo, so those objectives matter only where a test sets
  // their flags.
  const std::string zeros = "[0, 0, 0, 0, 0, 0, 0, 0]";
  // The two directors name their arrays by campaign, for example desertLevelNum and cityLevelNum,
  // hence the prefix. Only the City director gets a cargo array.
  std::string director = R"({"type": ")" + std::string(city ? "CityLevelHandler" : "DesertLevelHandler") +
                         R"(", "objectiveArray": [)" + objectives + R"(], "Player": "player",
      "objectiveDialouge": "objectiveDialogue", "playerPos": )" + list("spawn", 8) +
                         R"(, "nextButton": "next", "startButton": "start", "objectiveHeadingText": "heading",
      "objectiveText": "body", "pauseObjectiveText": "pauseObjective", "totalEnemies": "tallyTotal",
      "enemiesKilled": "tallyKilled", ")" + prefix + R"(LevelNum": )" + list("level", 8) + ", \"" + prefix +
                         "TotalEnemies\": " + totals + ", \"" + prefix + "TotalPrisoners\": " + zeros + ", \"" + prefix +
                         "TotalComputers\": " + zeros + (city ? ", \"cityTotalCargo\": " + zeros : "") + "}";
  const std::vector<std::string> resultLines = {
      "totalTerroristsKilled", "totalAmountForTerrorists", "totalHeadShots", "totalAmountForHeadShots",
      "totalCashCollected", "totalEarning"};
  // Both result panels are in the same scene, so the failed one needs ids of its own.
  std::vector<std::string> failLines;
  for (const std::string& line : resultLines) failLines.push_back("LF_" + line);
  const std::vector<std::string> hudTexts = {"levelCashText", "counterText", "totalAmmoText", "ammoLeftText",
                                             "grenadesLeftText", "tallyTotal", "tallyKilled"};
  const std::vector<std::string> pauseTexts = {"pauseTerroristsKilled", "pauseTotalTerrorists",
                                               "pauseCashCollected", "pauseObjective"};
  // Names that are a manager field and an object id at once. pauseObjective and the two tally
  // texts are left out because the director refers to them.
  std::vector<std::string> refs = {"autoShootOnButton", "autoShootOffButton", "rightFireButton", "leftFireButton",
                                   "hideControlsOnAim", "pausePanel", "headShotImage", "sirenSound",
                                   "levelCompleteDialogue", "levelFailDialogue", "dialoguePanel",
                                   "objectiveCompletedDialogue", "enemyBackupMessage", "loadingPanel",
                                   "settingScreen", "finalObjectivePanel", "playerHealthSlider",
                                   "playerExtraHealthSlider", "loadingSlider", "settingSensitivity",
                                   "mainAudioSource", "dialogueText", "levelCashText", "counterText",
                                   "totalAmmoText", "ammoLeftText", "grenadesLeftText", "pauseTerroristsKilled",
                                   "pauseTotalTerrorists", "pauseCashCollected"};
  refs.insert(refs.end(), resultLines.begin(), resultLines.end());
  refs.insert(refs.end(), failLines.begin(), failLines.end());
  // The director refers to canvas objects that come later in the text, so the order of objects
  // does not limit references. The main audio source does not play by itself, and the siren and
  // both waves wait inactive. The extended health bar has a separate fill image, because its
  // colour is tested.
  return R"({"objects": [
    {"name": "dataAnalysis", "components": [{"type": "dataAnalysis"}]},
    {"name": "DataManager", "components": [{"type": "DataManager"}]},
    {"id": "player", "name": "Player", "tag": "Player", "components": [{"type": "InputControl"}], "children": [
      {"id": "pivot", "name": "ViewPivot", "transform": {"position": [0, 1.6, 0]}, "components": [{"type": "SmoothMouseLook"}]}
    ]},
    {"id": "weapons", "name": "Weapons"},
    {"name": "Levels", "children": [)" + levels + R"(]},
    {"name": "Spawns", "children": [)" + markers + R"(]},
    {"id": "director", "name": "Director", "components": [)" + director + R"(]},
    {"id": "mainAudioSource", "name": "Audio", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"id": "sirenSound", "name": "Siren", "active": false, "components": [{"type": "AudioSource", "loop": true, "clip": "siren"}]},
    {"id": "wave0", "name": "Wave0", "active": false}, {"id": "wave1", "name": "Wave1", "active": false},
    {"name": "Canvas", "children": [
      {"id": "PlayerControls", "name": "PlayerControls", "children": [
        )" + Widget("autoShootOnButton", "Image") + ", " + Widget("autoShootOffButton", "Image") + R"(,
        {"id": "hideControlsOnAim", "name": "hideControlsOnAim", "children": [)" +
         Widget("rightFireButton", "Image") + ", " + Widget("leftFireButton", "Image") + R"(]}
      ]},
      )" + Texts(hudTexts) + R"(,
      {"id": "healthFill", "name": "HealthFill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      )" + Widget("playerHealthSlider", "Slider", R"("maxValue": 100)") + R"(,
      )" + Widget("playerExtraHealthSlider", "Slider", R"("maxValue": 150, "fillRect": "healthFill")") + R"(,
      )" + Widget("headShotImage", "Image") + R"(,
      )" + Panel("dialoguePanel", Widget("dialogueText", "Text")) + R"(,
      )" + Panel("objectiveCompletedDialogue") + R"(,
      )" + Panel("enemyBackupMessage") + R"(,
      )" + Panel("pausePanel", Texts(pauseTexts)) + R"(,
      )" + Panel("levelCompleteDialogue", Texts(resultLines)) + R"(,
      )" + Panel("levelFailDialogue", Texts(failLines)) + R"(,
      )" + Panel("finalObjectivePanel") + R"(,
      )" + Panel("settingScreen", Widget("settingSensitivity", "Slider", R"("minValue": 1, "maxValue": 10)")) + R"(,
      )" + Panel("loadingPanel", Widget("loadingSlider", "Slider", R"("maxValue": 100)")) + R"(,
      {"id": "objectiveDialogue", "name": "ObjectiveDialogue", "active": false, "children": [
        )" + Texts({"heading", "body"}) + ", " + Widget("next", "Image") + ", " + Widget("start", "Image") + R"(
      ]}
    ]},
    {"id": "manager", "name": "GameManager", "components": [{"type": "GameManager", "mainPlayer": "player",
      "enemyBackupGroup": ["wave0", "wave1"], "enemiesToAdd": )" + std::to_string(enemiesToAdd) +
         R"(, "buttonClickSound": "click", "headShotClip": "head_shot", "PlayerControls": "PlayerControls")" +
         Refs(refs) + R"(}]}
  ]})";
}

}  // namespace

void LevelTest::Build(const std::string& campaign, int level, int enemiesToAdd) {
  Constants::SetMode(campaign);
  // All three selections get the same level, so whichever director the scene has finds the wanted
  // one.
  Constants::levelSelected = level;
  Constants::desertLevelSelected = level;
  Constants::cityLevelSelected = level;
  Constants::SetLevelIndex(level);
  // These counters are static and would otherwise carry over from the test before.
  for (int* counter : {&Constants::killCounter, &Constants::headShotCounter, &Constants::levelCash,
                       &Constants::currentEnemyBackup, &Constants::totalEnemies}) {
    *counter = 0;
  }
  engine::BuiltScene built =
      engine::BuildScene(engine::Json::parse(LevelScene(campaign, enemiesToAdd)), "level test");
  // The framework's rack and weapons are not scene types of their own yet: built here.
  engine::GameObject* weapons = nullptr;
  for (auto& object : built.objects) {
    if (object->name == "Weapons") weapons = object.get();
  }
  auto* rack = weapons->AddComponent<fps::WeaponRack>();
  // Holds the units until the rack is complete; the raw pointers kept by the rack stay valid,
  // since moving a unique_ptr does not move its object.
  std::vector<std::unique_ptr<engine::GameObject>> units;
  for (int position = 0; position < 8; ++position) {
    auto unit = std::make_unique<engine::GameObject>("Weapon" + std::to_string(position));
    unit->SetParent(weapons);
    unit->AddComponent<fps::WeaponUnit>()->weaponNumber = position;
    // No weapon is in hand at first; a test activates the unit it needs.
    unit->SetActive(false);
    rack->weaponOrder.push_back(unit.get());
    units.push_back(std::move(unit));
  }
  // The last of the eight positions, which is why the tests look for grenades at Weapon(7).
  rack->grenadeWeapon = 7;
  // Hands ownership to the built scene. The units are children of the Weapons object, so they are
  // not added to the roots.
  for (auto& unit : units) built.objects.push_back(std::move(unit));
  for (auto& object : built.objects) {
    // Has to happen before the first frame, when the manager equips the owned guns through this
    // rack.
    if (auto* manager = object->GetComponent<GameManager>()) manager->PW = rack;
  }
  engine.world().Adopt(std::move(built.objects), built.roots);
  engine.Frames(1);
}

// There is no range check: the scene must be built and the position must be 0 to 7.
fps::WeaponUnit& LevelTest::Weapon(int position) { return *Manager().PW->weaponOrder[position]->GetComponent<fps::WeaponUnit>(); }

// A missing key gives -1, which keeps it apart from a stored 0.
int LevelTest::StoredInt(const std::string& key) { return engine->preferences().GetInt(key, -1); }

}  // namespace level_test
