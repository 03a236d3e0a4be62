// End-to-end level scripts through the real program, on a copy of the shipped content whose
// campaign scenes are set up to be finished at once: nothing to kill, free, disable or destroy,
// and a button on the HUD that asks for the objective check (what a kill would do).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/RunFps.h"
#include "tests/support/TempFolder.h"

namespace {

// Returns the changed scene and leaves the file alone. The parse flags accept comments in the JSON
// and make malformed text throw, which fails the test at once.
nlohmann::json FinishedAtOnce(const std::filesystem::path& scene) {
  std::ifstream file(scene);
  nlohmann::json description = nlohmann::json::parse(file, nullptr, true, true);
  // Only the scene's top-level objects are visited. Totals on a component of a nested child would
  // keep their values.
  for (nlohmann::json& object : description["objects"]) {
    // This also skips the Canvas step below, so a Canvas gets the button only if it has a
    // components entry of its own.
    if (!object.contains("components")) continue;
    for (nlohmann::json& component : object["components"]) {
      for (const char* totals : {"desertTotalEnemies", "desertTotalPrisoners", "desertTotalComputers", "cityTotalEnemies",
                                 "cityTotalPrisoners", "cityTotalComputers", "cityTotalCargo"}) {
        // The contains check matters: assigning through [] would add the missing field to
        // components that don't have it. A list that is there becomes eight zeros, whatever its
        // length was.
        if (component.contains(totals)) component[totals] = std::vector<int>(8, 0);
      }
    }
    if (object.value("name", "") == "Canvas") {
      // If the Canvas has no children yet, [] creates a null entry and push_back turns it into an
      // array. Both anchors are the parent's lower-left corner, so the button's position doesn't
      // depend on the size of the Canvas.
      object["children"].push_back(nlohmann::json::parse(R"({"name": "FinishLevel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 200], "sizeDelta": [60, 60]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "gameManager", "method": "CheckObjectiveClearance"}]}]})"));
    }
  }
  return description;
}

struct LevelScript {
  const char* file;
  // Each entry is a key, a type and a value, as in "LevelIndex int 7", and is stored by a program
  // run of its own, in list order.
  std::vector<const char*> prefs;  // "prefs set" commands before the run
  // Left null when the exit status alone decides.
  const char* logged = nullptr;    // a line the run must write
};

class LevelScripts : public ::testing::TestWithParam<LevelScript> {};

TEST_P(LevelScripts, PassOnLevelsFinishedAtOnce) {
  // Each script gets its own two folders, so preferences and saves from one can't reach the next.
  testing_support::TempFolder content, data;
  std::filesystem::copy(ContentDir(), content.path(), std::filesystem::copy_options::recursive);
  for (const char* scene : {"Map1.json", "Map2.json"}) {
    // Reads the shipped scene and writes over its copy, so the source of the change is never the
    // file being truncated.
    std::ofstream(content.path() / "scenes" / scene) << FinishedAtOnce(ContentDir() / "scenes" / scene).dump();
  }
  const std::string dataOption = " --data-dir " + data.path().string();
  std::string output;
  for (const char* prefs : GetParam().prefs) {
    // Fatal, since the script would otherwise play from a state it was not written for.
    ASSERT_EQ(testing_support::RunFps(std::string("prefs") + dataOption + " set " + prefs, output), 0) << output;
  }
  // The scripts folder lies beside the fixtures folder, hence the step up.
  const std::string script = FixturesDir().string() + "/../scripts/" + GetParam().file;
  EXPECT_EQ(testing_support::RunFps("--headless --script " + script + dataOption + " --content-dir " +
                                        content.path().string(),
                                    output),
            0)
      << output;
  // Checked on top of the exit status, for an effect such as the opened link that is visible in
  // the program's output.
  if (GetParam().logged) {
    EXPECT_NE(output.find(GetParam().logged), std::string::npos) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(Campaigns, LevelScripts,
                         ::testing::Values(LevelScript{"level_desert.txt", {}},
                                           LevelScript{"level_city.txt",
                                                       {"ModeSelected text City", "LevelIndex int 7", "FirstSession int 1",
                                                        "aimSensitivityValue float 7"},
                                                       "open link: https://"},
                                           LevelScript{"level_desert_combat.txt", {"GrenadeAmount int 2"}},
                                           LevelScript{"level_city_combat.txt",
                                                       {"ModeSelected text City", "LevelIndex int 0", "FirstSession int 1",
                                                        "Gun0 int 1", "DamageStat0 int 20", "RangeStat0 int 27",
                                                        "GrenadeAmount int 2"}}),
                         [](const auto& info) {
                           // "level_desert.txt" becomes "level_desert": a test name may hold only
                           // letters, digits and underscores, so the extension has to go. Two
                           // files that differ only in extension would clash.
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
