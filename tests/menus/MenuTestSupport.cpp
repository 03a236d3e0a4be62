/*
 * Builds a menu scene in a test engine, taps its widgets by path and reads back texts, click
 * sounds and recorded events. Scenes enter through Build, BuildFixture or LoadMainMenu, each
 * ending with one frame, and the path lookups need such a scene in place. Tap and ClicksOf drive
 * the UI through the event system, while Events reads the analytics database from disk. A lookup
 * that finds nothing throws, so a mistyped path ends the test with a message.
 */
#include "tests/menus/MenuTestSupport.h"

#include "platform/engine/Handle.h"

#include <sqlite3.h>

#include "game/services/dataAnalysis.h"
#include "game/storage/Constants.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/Paths.h"

namespace menu_test {

// Constants outlives the fixture, so a level chosen by an earlier test in the same process would
// otherwise carry over.
MenuTest::MenuTest() {
  Constants::levelSelected = 0;
  Constants::desertLevelSelected = 0;
  Constants::cityLevelSelected = 0;
}

void MenuTest::Build(const std::string& sceneJson) {
  engine::BuiltScene built = engine::BuildScene(engine::Json::parse(sceneJson, nullptr, true, true), "menu test");
  engine.world().Adopt(std::move(built.objects), built.roots);
  engine.Frames(1);
}

void MenuTest::BuildFixture(const std::string& fileName) {
  engine::BuiltScene built = engine::LoadSceneFile(FixturesDir() / "menus" / fileName);
  engine.world().Adopt(std::move(built.objects), built.roots);
  engine.Frames(1);
}

void MenuTest::LoadMainMenu() {
  engine->scenes().LoadSceneNow("MainMenu", engine.world());
  engine.Frames(1);
}

engine::GameObject& MenuTest::Object(const std::string& path) {
  engine::GameObject* object = engine.world().FindByPath(path);
  if (!object) throw std::runtime_error("no object at " + path + " in scene " + Scene());
  return *object;
}

std::string MenuTest::TextOf(const std::string& path) { return Get<engine::Text>(path).text; }

void MenuTest::Tap(const std::string& path) {
  const engine::Vector2 centre = engine::RectTransform::RectOf(Object(path)).Center();
  auto& events = engine->Service<engine::EventSystem>();
  // Both events are queued before the frame runs, so down and up reach the widget together.
  events.PointerDown(0, centre);
  events.PointerUp(0, centre);
  engine.Frames(1);
}

int MenuTest::ClicksOf(const std::string& path, const std::string& sourcePath) {
  // The tap may destroy the source. The handle then tests false, where a plain pointer would
  // dangle.
  const engine::Handle<engine::AudioSource> source(&Get<engine::AudioSource>(sourcePath));
  // The count after the tap is only right if nothing is left from before; the limit of 60 frames
  // turns an endless sound into a failure instead of a hang.
  for (int frame = 0; frame < 60 && !source->oneShots().empty(); ++frame) engine.Frames(1);
  EXPECT_TRUE(source->oneShots().empty()) << "still sounding before tapping " << path;
  Tap(path);
  // A tap that leaves the scene takes the source with it; its clicks cannot be read here.
  if (!source) {
    ADD_FAILURE() << "tapping " << path << " left the scene before its click could be read";
    return -1;
  }
  return static_cast<int>(source->oneShots().size());
}

void MenuTest::WaitForAnalytics() {
  for (int frame = 0; frame < 600 && !(dataAnalysis::instance && dataAnalysis::instance->canWork); ++frame) {
    analytics::Analytics::Current().Flush();
    engine.Frames(1);
  }
  // A failed ASSERT leaves only this function, so the calling test runs on with the failure
  // recorded.
  ASSERT_TRUE(dataAnalysis::instance && dataAnalysis::instance->canWork) << "analytics never became ready";
}

std::vector<std::vector<std::pair<std::string, std::string>>> MenuTest::Events(const std::string& name) {
  analytics::Analytics& sdk = analytics::Analytics::Current();
  sdk.Flush();
  sqlite3* db = nullptr;
  std::vector<std::vector<std::pair<std::string, std::string>>> events;
  if (sqlite3_open_v2(sdk.DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << sdk.DatabasePath();
    // SQLite usually hands out a handle even when opening fails, and it has to be closed.
    sqlite3_close(db);
    return events;
  }
  sqlite3_stmt* query = nullptr;
  // The left join keeps an event without parameters as one row with a null name, and the ordering
  // puts the rows of an event side by side.
  sqlite3_prepare_v2(db,
                     "SELECT e.id, p.name, CAST(p.value AS TEXT) FROM events e "
                     "LEFT JOIN event_parameters p ON p.event_id = e.id WHERE e.name = ? ORDER BY e.id, p.position",
                     -1, &query, nullptr);
  sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  long long lastId = -1;
  while (sqlite3_step(query) == SQLITE_ROW) {
    const long long id = sqlite3_column_int64(query, 0);
    // A new id opens a new entry: rows with ids 4, 4, 5 give two entries, the first with two
    // parameters.
    if (id != lastId) events.emplace_back();
    lastId = id;
    // The event has no parameters; its entry stays in the result, empty.
    if (sqlite3_column_type(query, 1) == SQLITE_NULL) continue;
    events.back().emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)),
                               reinterpret_cast<const char*>(sqlite3_column_text(query, 2)));
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return events;
}

}  // namespace menu_test
