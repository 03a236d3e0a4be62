// The scene checks of the content validator (a campaign's levels, the input names a scene gives),
// on a small consistent campaign scene broken one way at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/CampaignChecks.h"
#include "app/InputNameChecks.h"
#include "app/NavigationBake.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavTileBake.h"
#include "platform/touch/KeyBindings.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

using engine::Json;

namespace {

// Each call reads the file afresh, so a test may change the tree it gets without touching
// another's. The last two arguments to parse make bad JSON throw and let the fixture hold
// comments. A file that cannot be opened leaves the text empty, which is bad JSON too, so it
// throws instead of passing as an empty scene.
Json Fixture() {
  std::ifstream file(FixturesDir() / "campaign" / "Map1.json");
  std::stringstream text;
  text << file.rdbuf();
  return Json::parse(text.str(), nullptr, true, true);
}

// Depth first: an object is compared before its children, and the first match in file order wins.
// An object without an "id" compares as "" and is passed over, though its children are still
// searched. The pointer leads into the caller's tree, so it holds only until an array above the
// object grows or shrinks.
Json* FindObject(Json& objects, const std::string& id) {
  for (Json& object : objects) {
    if (object.value("id", "") == id) return &object;
    if (object.contains("children")) {
      if (Json* found = FindObject(object["children"], id)) return found;
    }
  }
  return nullptr;
}

// Throws on an unknown id, so a mistyped id in a case ends that test with the id in the message
// and never leaves the scene quietly unbroken.
Json& Object(Json& scene, const std::string& id) {
  Json* found = FindObject(scene["objects"], id);
  if (!found) throw std::runtime_error("no object " + id + " in the fixture");
  return *found;
}

// The first component of the type wins. Where an object has no "components", the non-const [] adds
// a null there, the loop runs zero times and the throw below names the object.
Json& Component(Json& object, const std::string& type) {
  for (Json& component : object["components"]) {
    if (component["type"] == type) return component;
  }
  throw std::runtime_error("no " + type + " on " + object.value("id", ""));
}

// Takes away the first match only and, unlike Component, does nothing when the type is absent. The
// return straight after erase matters: the erase invalidates the iterator that the loop would go
// on to advance.
void RemoveComponent(Json& object, const std::string& type) {
  Json& components = object["components"];
  for (auto it = components.begin(); it != components.end(); ++it) {
    if ((*it)["type"] == type) {
      components.erase(it);
      return;
    }
  }
}

// Works only while the scene is still the Desert's: after AsCity the director holds a
// CityLevelHandler alone, and this throws.
Json& Director(Json& scene) { return Component(Object(scene, "director"), "DesertLevelHandler"); }

// The push may move the level's children in memory, so a reference taken earlier to one of them
// must not be used afterwards.
void AddToLevel1(Json& scene, Json object) { Object(scene, "level1")["children"].push_back(std::move(object)); }

// The fixture's director as the City's, with no cargo trucks anywhere.
void AsCity(Json& scene) {
  // A copy, not a reference, because the director's component list is replaced at the end.
  Json desert = Director(scene);
  // Eight zeros, one for each level of the campaign. The loop below leaves "type" out so that the
  // Desert's does not overwrite the one set here.
  Json city = {{"type", "CityLevelHandler"}, {"cityTotalCargo", Json::array({0, 0, 0, 0, 0, 0, 0, 0})}};
  for (const auto& [field, value] : desert.items()) {
    if (field == "type") continue;
    // Swaps the six letters of a leading "desert" for "city": "desertTotalEnemies" becomes
    // "cityTotalEnemies", while "objectiveArray" keeps its name.
    city[field.rfind("desert", 0) == 0 ? "city" + field.substr(6) : field] = value;
  }
  // Puts a list of one in place of the director's whole component list, so anything else on that
  // object goes as well.
  Object(scene, "director")["components"] = Json::array({city});
}

// Builds the scene from the JSON and returns the problems of both checks in one list, the
// campaign's before the input names'. The callers each keep a TestEngine alive around it. `file`
// reaches the build and the campaign check; the input check is given the short name whatever the
// caller passes.
std::vector<std::string> Check(const Json& scene, const std::string& file = "Map1.json") {
  engine::LogCapture quiet;
  const engine::BuiltScene built = engine::BuildScene(scene, file);
  std::vector<std::string> problems = CheckCampaignScene(built, file);
  // One key is bound, so "Pause" is the only input that a ButtonShortcut in these scenes can name
  // without a problem.
  const touch::KeyBindings bindings = touch::KeyBindings::Parse({{"keys", {{"Escape", "Pause"}}}}, "bindings.json");
  const std::vector<std::string> inputs = CheckInputNames(built, "Map1.json", &bindings);
  problems.insert(problems.end(), inputs.begin(), inputs.end());
  return problems;
}

// No problems give "", which lets a test compare with the empty string and have a failure print
// each problem on its own line.
std::string Lines(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& problem : problems) all += "\n  " + problem;
  return all;
}

// One way to break the fixture. `what` also becomes the test's name, so two cases must not differ
// in punctuation alone. `breakIt` edits the scene in place, and `expected` is any stretch of the
// one message looked for, so a case may leave out the file and level at its start.
struct BrokenCampaign {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* expected;
};

// Each case starts from a fixture of its own, so the numbers do not add up from row to row. For
// level 1 the fixture says 3 enemies: a total of 4 is one too many, switching on the spare soldier
// makes the count 4, and taking the tag off the car makes it 2.
const BrokenCampaign brokenCampaigns[] = {
    // The director's lists.
    {"a short totals list", [](Json& s) { Director(s)["desertTotalPrisoners"].erase(7); },
     "Map1.json: \"LevelDirector\": DesertLevelHandler \"desertTotalPrisoners\" holds 7 entries; the campaign has 8 "
     "levels"},
    {"an objective with no page", [](Json& s) { Director(s)["objectiveArray"][3]["objectiveText"] = Json::array(); },
     "Map1.json, level 4: \"LevelDirector\": the objective needs a heading"},
    {"a level root switched on in the file", [](Json& s) { Object(s, "level2")["active"] = true; },
     "Map1.json, level 2: \"Levels/Level2\": the level root is active in the file"},
    {"two levels sharing a root", [](Json& s) { Director(s)["desertLevelNum"][2] = "level2"; },
     "Map1.json, level 3: \"Levels/Level2\": is also the root of level 2"},
    // The totals: soldiers, path walkers and "Car" props count; what is switched off does not.
    {"an enemy total one too many", [](Json& s) { Director(s)["desertTotalEnemies"][0] = 4; },
     "Map1.json, level 1: \"Levels/Level1\": \"desertTotalEnemies\" says 4 but the level holds 3 enemies"},
    {"a soldier switched on", [](Json& s) { Object(s, "spare")["active"] = true; },
     "says 3 but the level holds 4 enemies"},
    {"a vehicle prop not tagged \"Car\"", [](Json& s) { Object(s, "car")["tag"] = "Untagged"; },
     "says 3 but the level holds 2 enemies"},
    {"a prisoner total", [](Json& s) { Director(s)["desertTotalPrisoners"][0] = 2; },
     "level 1: \"Levels/Level1\": \"desertTotalPrisoners\" says 2 but the level holds 1 objects tagged \"Prisoner\""},
    {"a computer total", [](Json& s) { Director(s)["desertTotalComputers"][0] = 0; },
     "\"desertTotalComputers\" says 0 but the level holds 1 objects tagged \"Computer\""},
    {"a cargo truck the City's total leaves out",
     [](Json& s) {
       // The cargo total is a field that AsCity adds, with 0 for level 1, so the scene must be the
       // City's before one truck can contradict it.
       AsCity(s);
       AddToLevel1(s, {{"name", "Truck"},
                       {"tag", "Car"},
                       {"layer", 13},
                       {"components", Json::array({{{"type", "BoxCollider"}}, {{"type", "TruckHandler"}}})}});
     },
     "level 1: \"Levels/Level1\": \"cityTotalCargo\" says 0 but the level holds 1 cargo trucks"},
    // The backup waves.
    {"a backup group one soldier short", [](Json& s) { Object(s, "wave1")["children"].erase(1); },
     "Map1.json: \"BackupWaves/Wave1\": the backup group holds 1 enemies but \"enemiesToAdd\" adds 2"},
    {"more cameras than backup groups",
     [](Json& s) {
       // The fixture's level 1 already has one camera that calls backup. This second one makes
       // two, against the single group Wave1.
       AddToLevel1(s, {{"name", "SecondView"},
                       {"tag", "CameraTrigger"},
                       {"layer", 2},
                       {"components", Json::array({{{"type", "CameraDetectionHandler"}}})}});
     },
     "level 1: \"Levels/Level1\": 2 cameras (\"CameraTrigger\") can call backup, but \"GameManager\" has 1 groups"},
    {"a backup group switched on in the file", [](Json& s) { Object(s, "wave1")["active"] = true; },
     "\"BackupWaves/Wave1\": the backup group is active in the file"},
    // What each tag's rule calls.
    {"a prisoner who cannot run off", [](Json& s) { RemoveComponent(Object(s, "prisoner"), "PathFollower"); },
     "level 1: \"Levels/Level1/Prisoner\": tagged \"Prisoner\" but has no PathFollower"},
    {"a computer with nothing to disable", [](Json& s) { RemoveComponent(Object(s, "zone"), "ComputerHandler"); },
     "\"Levels/Level1/Desk/Zone\": tagged \"Computer\" but has no ComputerHandler"},
    {"a camera view that sounds no alarm",
     [](Json& s) { RemoveComponent(Object(s, "camera"), "CameraDetectionHandler"); },
     "tagged \"CameraTrigger\" but has no CameraDetectionHandler"},
    {"a \"Car\" that nothing can count", [](Json& s) { RemoveComponent(Object(s, "car"), "ExplosiveProp"); },
     "\"Levels/Level1/Car\": tagged \"Car\" but has no ExplosiveProp"},
    {"a head with no health above it", [](Json& s) { RemoveComponent(Object(s, "rifleman"), "CharacterHealth"); },
     "\"Levels/Level1/Rifleman/Head\": tagged \"Head\" but has no CharacterHealth on it or a parent"},
    {"a path walker with no EnemyAi", [](Json& s) { RemoveComponent(Object(s, "walker"), "EnemyAi"); },
     "\"Levels/Level1/Walker\": a hit collider of a path walker with no EnemyAi"},
    {"a camera on a layer no shot wrecks",
     [](Json& s) {
       // No "layer" is given, and the layer an object gets by default is not 13.
       AddToLevel1(
           s, {{"name", "WallCamera"}, {"tag", "Camera"}, {"components", Json::array({{{"type", "CameraHandler"}}})}});
     },
     "\"Levels/Level1/WallCamera\": tagged \"Camera\" but not on layer 13, so no shot can wreck it"},
    {"a City gun that cannot play the final shot",
     [](Json& s) {
       // The gun goes in at the top of the scene, outside the levels, so its message opens with
       // the file alone. Its WeaponUnit is bare, which leaves both fields in the message unset.
       AsCity(s);
       s["objects"].push_back({{"name", "Pistol"}, {"components", Json::array({{{"type", "WeaponUnit"}}})}});
     },
     "Map1.json: \"Pistol\": the WeaponUnit needs \"bulletTemplate\" and \"bulletPos\": a hit on the last enemy of "
     "level 1"},
    // The navigation mesh of each level.
    {"a spawn point off the ground",
     [](Json& s) {
       // The fixture's spawn point is at z -15; 15 m further back there is no mesh under it.
       Object(s, "spawn")["transform"]["position"] = {0, 0, -30};
     },
     "level 1: \"Levels/Level1/Spawn\": the player's spawn point is off the navigation mesh at (0.0, 0.0, -30.0)"},
    {"a waypoint inside the wall",
     [](Json& s) {
       Object(s, "roundB")["transform"]["position"] = {10, 0, 0};
     },
     "level 1: \"Levels/Level1/Rifleman\": waypoint 2 \"Levels/Level1/RoundB\" is off the navigation mesh at (10.0, "
     "0.0, 0.0)"},
    {"a waypoint on the platform no one can walk up to",
     [](Json& s) {
       // The top of the platform, 3 m up, has mesh of its own, so the point passes as being on the
       // mesh and fails only when a path to it is looked for.
       Object(s, "roundB")["transform"]["position"] = {-12, 3, -12};
     },
     "waypoint 2 \"Levels/Level1/RoundB\" at (-12.0, 3.0, -12.0) cannot be reached from where it stands"},
    {"a patrol route through the wall",
     [](Json& s) {
       // The straight way from x 6 to x 14 meets the wall at x 10, which is the 4 m in the
       // message.
       Object(s, "routeA")["transform"]["position"] = {6, 0, 0};
       Object(s, "routeB")["transform"]["position"] = {14, 0, 0};
     },
     "\"Levels/Level1/Walker\": the route between its waypoints leaves the walkable ground 4 m along it, off the "
     "navigation mesh"},
    {"a backup soldier off the ground",
     [](Json& s) {
       // The soldier belongs to a backup wave and not to Level1's own objects, yet the problem is
       // reported under level 1.
       Object(s, "backupA")["transform"]["position"] = {0, 0, 30};
     },
     "level 1: \"BackupWaves/Wave1/BackupA\": stands off the navigation mesh at (0.0, 0.0, 30.0)"},
    // Recast walks the floor inside a box taller than a soldier, walled off from everything else.
    {"a backup soldier shut in the platform",
     [](Json& s) {
       // The same spot as the platform waypoint above, but at floor height 0 instead of 3. It is
       // on the mesh, so the problem is the missing path to the spawn point.
       Object(s, "backupA")["transform"]["position"] = {-12, 0, -12};
     },
     "\"BackupWaves/Wave1/BackupA\": cannot reach the player's spawn point at (0.0, 0.0, -15.0)"},
    // The input names of the controls.
    {"a shortcut on an input no key drives",
     [](Json& s) {
       // "Pasue" is misspelt on purpose: the bindings in Check drive "Pause" alone. The shortcut's
       // "button" refers to this same object by its id.
       s["objects"].push_back(
           {{"id", "pauseButton"},
            {"name", "PauseButton"},
            {"components", Json::array({{{"type", "Button"}},
                                        {{"type", "ButtonShortcut"}, {"input", "Pasue"}, {"button", "pauseButton"}}})}});
     },
     "Map1.json: \"PauseButton\": ButtonShortcut \"input\" names \"Pasue\", which no key or pad button in "
     "input/bindings.json drives"},
    {"a button holding an input the game does not read",
     [](Json& s) {
       // The button's call finds its target by id, so the object with the OnScreenInputs has to be
       // in the scene for the argument to be what is wrong.
       s["objects"].push_back(
           {{"id", "screenInputs"}, {"name", "ScreenInputs"}, {"components", Json::array({{{"type", "OnScreenInputs"}}})}});
       const Json hold = {{"target", "screenInputs"}, {"method", "Hold"}, {"argument", "Jmup"}};
       s["objects"].push_back(
           {{"name", "JumpButton"},
            {"components", Json::array({{{"type", "Button"}, {"onPress", Json::array({hold})}}})}});
     },
     "Map1.json: \"JumpButton\": Button \"onPress\" calls OnScreenInputs.Hold(\"Jmup\"), an input the game does "
     "not read"},
    {"soldiers and no surface", [](Json& s) { Object(s, "navigation")["components"] = Json::array(); },
     "Map1.json: soldiers walk the navigation mesh, but no NavMeshSurface builds one"},
};

// GoogleTest makes a new object of this class for each case, so each one has its own engine,
// running before the scene is built.
class CampaignChecksTest : public ::testing::TestWithParam<BrokenCampaign> {
 protected:
  testing_support::TestEngine engine;
};

}  // namespace

// The baseline for the broken cases: with no problems in the untouched fixture, in Desert or City
// form, a problem found later comes from the break. A scene without a level director yields an
// empty list, not a complaint about missing levels.
TEST(CampaignChecks, TheConsistentCampaignPassesAndOtherScenesAreNotCampaigns) {
  testing_support::TestEngine engine;
  EXPECT_EQ(Lines(Check(Fixture())), "");
  Json city = Fixture();
  AsCity(city);
  EXPECT_EQ(Lines(Check(city)), "");
  Json menu = {{"objects", Json::array({{{"name", "Menu"}}})}};
  EXPECT_TRUE(Check(menu).empty());
}

// Bakes a saved scene, checks it unchanged, then changes it in memory only and checks it again
// against the same bake.
TEST(CampaignChecks, ABakeOlderThanALevelNamesTheLevel) {
  testing_support::TestEngine engine;
  testing_support::TempFolder content;
  const std::filesystem::path file = content.path() / "scenes" / "Map1.json";
  // The stream is a temporary, closed at the end of its statement, so the whole file is on disk
  // before the bake reads it.
  const auto save = [&](const Json& scene) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << scene.dump();
  };
  Json scene = Fixture();
  save(scene);
  std::ostringstream said;
  ASSERT_TRUE(BakeNavigation(content.path(), said)) << said.str();
  EXPECT_NE(said.str().find("Map1.navtiles: 8 levels, "), std::string::npos) << said.str();
  // The shared bake is emptied before each check and once more at the end, so tiles held from one
  // step, or from this test, cannot answer for the next.
  nav::NavTileBake::Shared().Clear();
  // The full path, not the bare file name, because this bake lies in the temporary folder beside
  // the scene.
  EXPECT_EQ(Lines(Check(scene, file.string())), "");

  // A crate put into level 1 after the bake: its tiles are not the baked ones.
  AddToLevel1(scene, {{"name", "Crate"},
                      {"transform", {{"position", {-4, 0.5, -4}}}},
                      {"components", Json::array({{{"type", "BoxCollider"}}})}});
  nav::NavTileBake::Shared().Clear();
  const std::string problems = Lines(Check(scene, file.string()));
  EXPECT_NE(problems.find("Map1.json, level 1: "), std::string::npos) << problems;
  EXPECT_NE(problems.find("navigation tiles changed since Map1.navtiles was baked: run fps --bake-navigation"),
            std::string::npos)
      << problems;
  // The crate is a child of Level1, so the tiles of level 2 still match the bake.
  EXPECT_EQ(problems.find("level 2"), std::string::npos) << "only the changed level is named:" << problems;
  nav::NavTileBake::Shared().Clear();
}

// One break may cause several problems, so the test asks only that some message contains the
// expected text and prints them all when none does.
TEST_P(CampaignChecksTest, NamesTheSceneTheLevelAndTheObject) {
  Json scene = Fixture();
  GetParam().breakIt(scene);
  const std::vector<std::string> problems = Check(scene);
  const bool found = std::any_of(problems.begin(), problems.end(), [](const std::string& problem) {
    return problem.find(GetParam().expected) != std::string::npos;
  });
  EXPECT_TRUE(found) << "expected: " << GetParam().expected << "\nfound:" << Lines(problems);
}

// GoogleTest accepts only letters, digits and underscores here, and each name once: "a short
// totals list" becomes "a_short_totals_list". The cast is needed because isalnum is undefined for
// a negative char.
INSTANTIATE_TEST_SUITE_P(Broken, CampaignChecksTest, ::testing::ValuesIn(brokenCampaigns), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});
