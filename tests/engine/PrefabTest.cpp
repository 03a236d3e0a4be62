/*
 * Loads small JSON scenes that place prefabs, then checks the object trees, references and error
 * messages that come back. The fixture lays out a content folder with two stock prefabs before
 * each test; a test may add more, then hands an array of objects to the builder, which writes the
 * scene file and loads it. Objects are looked up afterwards by their names, while the JSON refers
 * to them by id, so "Eyes" in an assertion and "eyes" in a scene string are not interchangeable.
 * The probes' journal is shared between tests and has to be emptied before each one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/SceneFile.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"

using engine::Json;
using testing_support::Probe;

namespace {

// A content folder with scenes/ and prefabs/: a guard whose probe points at its own "eyes",
// and a post that places two guards of its own.
class Prefabs : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Journal().clear();
    // An ofstream does not create missing folders, so both must exist before the first prefab is
    // written.
    std::filesystem::create_directories(content.path() / "scenes");
    std::filesystem::create_directories(content.path() / "prefabs");
    // Tag Enemy, scale [1, 2, 1] and count 5 are what the tests expect to see again wherever an
    // instance leaves them alone.
    WritePrefab("guard", R"({"objects": [{"id": "guard", "name": "Guard", "tag": "Enemy",
        "transform": {"position": [0, 0, 0], "scale": [1, 2, 1]},
        "components": [{"type": "Probe", "label": "guard", "partner": "eyes", "count": 5}],
        "children": [{"id": "eyes", "name": "Eyes", "components": [{"type": "Probe", "label": "eyes"}]}]}]})");
    // The right guard's override is resolved among the post's own ids, so its probe points at the
    // left guard's eyes. The left guard keeps the partner its own prefab gives it.
    WritePrefab("post", R"({"objects": [{"id": "post", "name": "Post", "children": [
        {"prefab": "guard", "id": "left", "transform": {"position": [-1, 0, 0]}},
        {"prefab": "guard", "id": "right", "transform": {"position": [1, 0, 0]},
         "overrides": {"guard": {"Probe": {"partner": "left/eyes"}}}}]}]})");
  }

  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // scene is loaded from it. Writing a name again replaces the earlier prefab.
  void WritePrefab(const std::string& name, const std::string& text) {
    std::ofstream(content.path() / "prefabs" / (name + ".json")) << text;
  }

  // The argument must be a whole JSON array, brackets included, because it is pasted unchanged as
  // the value of "objects". Each call overwrites the same Level.json.
  engine::BuiltScene Build(const std::string& objects) {
    const std::filesystem::path file = content.path() / "scenes" / "Level.json";
    std::ofstream(file) << R"({"objects": )" + objects + "}";
    return engine::LoadSceneFile(file);
  }

  static engine::GameObject* Named(const engine::BuiltScene& scene, const std::string& path) {
    return engine::GameObject::FindAmong(scene.roots, path);
  }

  testing_support::TempFolder content;
};

TEST_F(Prefabs, EachInstanceIsBuiltAfreshWithItsOwnReferencesAndTheInstancesValues) {
  const engine::BuiltScene scene = Build(R"([
      {"id": "player", "name": "Player"},
      {"prefab": "guard", "id": "g1", "name": "Guard A", "transform": {"position": [3, 0, 4]},
       "overrides": {"guard": {"Probe": {"count": 9}}, "eyes": {"active": false}}},
      {"prefab": "guard", "id": "g2", "tag": "Boss",
       "overrides": {"guard": {"Probe": {"partner": "player"}}},
       "children": [{"name": "Flag", "components": [{"type": "Probe", "label": "flag", "partner": "g1/eyes"}]}]}])");

  engine::GameObject* a = Named(scene, "Guard A");
  // g2 sets no name and so keeps the prefab's "Guard", while g1 became "Guard A"; that difference
  // is what lets the two be found apart.
  engine::GameObject* b = Named(scene, "Guard");
  ASSERT_TRUE(a && b);
  const Probe& guardA = *a->GetComponent<Probe>();
  EXPECT_EQ(guardA.partner.Get(), a->Find("Eyes"));  // its own eyes, not the other instance's
  EXPECT_EQ(guardA.count, 9);
  EXPECT_FALSE(a->Find("Eyes")->activeSelf());
  EXPECT_EQ(a->transform.localPosition, engine::Vector3(3, 0, 4));
  EXPECT_EQ(a->transform.localScale, engine::Vector3(1, 2, 1));  // kept from the prefab
  EXPECT_EQ(a->tag, "Enemy");

  // Override values are the placing file's ids; the file reaches inside an instance by "g1/eyes".
  EXPECT_EQ(b->GetComponent<Probe>()->partner.Get(), Named(scene, "Player"));
  // Overriding partner leaves the other fields of the same component alone, and g1's count of 9
  // has not leaked into the prefab that g2 is built from.
  EXPECT_EQ(b->GetComponent<Probe>()->count, 5);
  EXPECT_EQ(b->tag, "Boss");
  EXPECT_TRUE(b->Find("Eyes")->activeSelf());
  // The flag is a child the instance adds, so its partner is looked up from the scene and can name
  // the eyes of the other instance.
  EXPECT_EQ(b->Find("Flag")->GetComponent<Probe>()->partner.Get(), a->Find("Eyes"));
  EXPECT_TRUE(Probe::Journal().empty());  // nothing wakes while a scene is only built
}

TEST_F(Prefabs, PrefabsPlacePrefabsAndReachIntoThem) {
  const engine::BuiltScene scene = Build(R"([{"prefab": "post", "id": "north",
        "overrides": {"left/eyes": {"active": false}, "right/guard": {"Probe": {"count": 7}}}},
      {"name": "Watcher", "components": [{"type": "Probe", "partner": "north/right/eyes"}]}])");
  engine::GameObject* post = Named(scene, "Post");
  ASSERT_TRUE(post);
  ASSERT_EQ(post->children().size(), 2u);
  // Both guards are named "Guard", so they are told apart by position, which follows the order of
  // the post's children array.
  engine::GameObject* left = post->children()[0];
  engine::GameObject* right = post->children()[1];
  EXPECT_EQ(right->GetComponent<Probe>()->partner.Get(), left->Find("Eyes"));
  EXPECT_EQ(left->GetComponent<Probe>()->partner.Get(), left->Find("Eyes"));
  EXPECT_EQ(Named(scene, "Watcher")->GetComponent<Probe>()->partner.Get(), right->Find("Eyes"));
  // Overrides reach into the instances the prefab places, by the same paths.
  EXPECT_FALSE(left->Find("Eyes")->activeSelf());
  // Two layers of overrides meet on this one probe: the post's file set its partner, checked
  // above, and the scene sets its count to 7. Neither wipes out the other.
  EXPECT_EQ(right->GetComponent<Probe>()->count, 7);
  EXPECT_EQ(left->GetComponent<Probe>()->count, 5);
}

TEST_F(Prefabs, MistakesNameTheSceneTheInstanceThePrefabAndTheField) {
  WritePrefab("loop", R"({"objects": [{"name": "Loop", "children": [{"prefab": "loop"}]}]})");
  WritePrefab("twins", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
  WritePrefab("broken", R"({"objects": [{"name": "Broken", "components": [{"type": "Probe", "count": "many"}]}]})");
  // The field expected is only a fragment of the message, so one faulty instance can appear in two
  // cases that look for different parts of the same text.
  struct Case {
    const char* what;
    const char* instance;
    const char* expected;
  };
  // The case with partner "eyes" fails although the guard does have such an object: override
  // values are read as ids of the scene, where those eyes would be "x/eyes".
  const std::vector<Case> cases = {
      {"no such prefab", R"({"prefab": "ghost", "id": "x"})", "prefab instance \"x\": "},
      {"no such prefab, the file", R"({"prefab": "ghost", "id": "x"})", "ghost.json: cannot be read (no prefab named \"ghost\")"},
      {"a path is no name", R"({"prefab": "../scenes/Level", "id": "x"})", "field \"prefab\": expected a prefab name"},
      {"a prefab inside itself", R"({"prefab": "loop", "id": "x"})", "prefab \"loop\" contains itself"},
      {"more than one root", R"({"prefab": "twins", "id": "x"})", "twins.json: expected {\"objects\": [one root object]}"},
      {"a mistake inside the prefab",
       R"({"prefab": "broken", "id": "x"})",
       "prefab instance \"x\" of prefab \"broken\" ("},
      {"a mistake inside the prefab, its field", R"({"prefab": "broken", "id": "x"})", "field \"count\": expected an integer"},
      {"override of an unknown object", R"({"prefab": "guard", "id": "x", "overrides": {"mouth": {}}})",
       "prefab instance \"x\" of prefab \"guard\", object \"Guard\", override of \"mouth\": the prefab has no object with that id"},
      {"override of an absent component", R"({"prefab": "guard", "id": "x", "overrides": {"eyes": {"Light": {}}}})",
       "override of \"eyes\", component \"Light\": the object \"Guard/Eyes\" has none"},
      {"override of an unknown field",
       R"({"prefab": "guard", "id": "x", "overrides": {"guard": {"Probe": {"speed": 1}}}})",
       "override of \"guard\", component Probe, field \"speed\": unknown field of Probe"},
      {"override naming an id the scene lacks",
       R"({"prefab": "guard", "id": "x", "overrides": {"guard": {"Probe": {"partner": "eyes"}}}})",
       "component Probe, field \"partner\": no object with id \"eyes\""},
      {"unknown instance key", R"({"prefab": "guard", "id": "x", "component": []})",
       "field \"component\": unknown prefab instance field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Build(std::string("[") + c.instance + "]");
      // Reached only if the load succeeds. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::SceneLoadError& error) {
      const std::string message = error.what();
      // The scene file must be named even when the mistake itself sits in a prefab's file.
      EXPECT_NE(message.find("Level.json: "), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

}  // namespace
