/*
 * Checks how scene JSON becomes objects and how those objects behave once in a world. BuildScene
 * reads the JSON, fills the registered fields and resolves ids into handles, or throws a
 * SceneLoadError; Adopt then moves the result into the world, which wakes the active objects.
 * Tests that only inspect fields or references can therefore stop at the built scene, while those
 * about waking, finding by path or copying go on to Adopt. The last two tests cover Instantiate,
 * which copies an object with its children, and messages sent to components by method name.
 * Probe's static journal records the calls and is cleared before each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Binding.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneFile.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

using engine::Json;
using testing_support::Probe;
using testing_support::TestEngine;

namespace {

// One member for each kind of value the tests write in JSON: plain values, a vector, a colour,
// lists, handles to an object and to a component, and a binding that calls a method.
struct AllFields : engine::Component {
  int whole = 0;
  float number = 0;
  bool flag = false;
  std::string text;
  engine::Vector3 position{0.0f};
  engine::Color tint;
  std::vector<int> perLevel;
  engine::Handle<engine::GameObject> target;
  engine::Handle<Probe> probe;
  std::vector<engine::Handle<engine::GameObject>> group;
  engine::Binding onClick;
};

// Ties each JSON key to a member; a key not listed here is refused as an unknown field. The object
// sits at namespace scope, so the type is known before any test runs.
const engine::Registration<AllFields> registration("TestAllFields", [](engine::TypeBuilder<AllFields>& type) {
  type.Field("whole", &AllFields::whole)
      .Field("number", &AllFields::number)
      .Field("flag", &AllFields::flag)
      .Field("text", &AllFields::text)
      .Field("position", &AllFields::position)
      .Field("tint", &AllFields::tint)
      .Field("perLevel", &AllFields::perLevel)
      .Field("target", &AllFields::target)
      .Field("probe", &AllFields::probe)
      .Field("group", &AllFields::group)
      .Field("onClick", &AllFields::onClick)
      .Check([](const AllFields& fields, engine::CheckReport& report) {
        // Runs on the values read from the file. The problem is reported against a field name, so
        // the load error can point at it just like a wrong JSON type.
        if (fields.number < 0) report.Problem("number", "must be 0 or more, found " + std::to_string(fields.number));
      });
});

// Wraps a JSON array of components in a scene of two objects. The holder is written before the
// target, so its references to id 7 point forward in the file. One id is a text and the other an
// integer, which covers both kinds.
Json Scene(Json components) {
  return Json{{"objects",
               {{{"id", "holder"}, {"name", "Holder"}, {"components", components}},
                {{"id", 7}, {"name", "Target"}, {"components", {{{"type", "Probe"}, {"label", "t"}}}}}}}};
}

class SceneFile : public ::testing::Test {
 protected:
  void SetUp() override { Probe::Journal().clear(); }
  TestEngine engine;
};

}  // namespace

TEST_F(SceneFile, ReadsEveryKindOfFieldAndResolvesReferencesById) {
  const Json scene = Scene({{{"type", "TestAllFields"},
                             {"whole", -3},
                             {"number", 2},
                             {"flag", true},
                             {"text", "Hostage Rescued"},
                             {"position", {1, 2, 3}},
                             {"tint", "#FF000080"},
                             {"perLevel", {3, 5, 8}},
                             {"target", 7},
                             {"probe", 7},
                             {"group", {7, "holder"}},
                             {"onClick", {{"target", 7}, {"method", "Add"}, {"argument", 4}}}}});
  engine::BuiltScene built = engine::BuildScene(scene, "inline");
  // Adopt takes ownership of the objects; FindByPath on the world can find them only after this.
  engine.world().Adopt(std::move(built.objects), built.roots);

  auto* fields = engine.world().FindByPath("Holder")->GetComponent<AllFields>();
  engine::GameObject* target = engine.world().FindByPath("Target");
  EXPECT_EQ(fields->whole, -3);
  // Written as the integer 2 in the JSON: a float field takes whole numbers, though an integer
  // field refuses 1.5 further down.
  EXPECT_EQ(fields->number, 2.0f);
  EXPECT_TRUE(fields->flag);
  EXPECT_EQ(fields->text, "Hostage Rescued");
  EXPECT_EQ(fields->position, engine::Vector3(1, 2, 3));
  // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(fields->tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(fields->perLevel, (std::vector<int>{3, 5, 8}));
  EXPECT_EQ(fields->target.Get(), target);
  // The same id 7 gives the object for one field and the Probe on that object for another; the
  // type of the handle decides.
  EXPECT_EQ(fields->probe.Get(), target->GetComponent<Probe>());
  ASSERT_EQ(fields->group.size(), 2u);
  // The text id "holder" names the very object that carries the field, so an object may refer to
  // itself.
  EXPECT_EQ(fields->group[1].Get(), &fields->gameObject());
  fields->onClick.Invoke();
  // Invoking the binding called Add on the target's Probe with the argument 4 from the file.
  EXPECT_EQ(target->GetComponent<Probe>()->count, 4);
}

TEST_F(SceneFile, RefusesABadFileWithOneMessageNamingFileObjectAndField) {
  struct Case {
    const char* what;
    Json component;
    const char* expected;
  };
  // Each case breaks one thing in the holder's component. The expected text is only a part of the
  // message, so wording around it may change without failing the test.
  const std::vector<Case> cases = {
      {"unknown type", {{"type", "NoSuchType"}}, "object \"Holder\" (id \"holder\"), component \"NoSuchType\": unknown component type"},
      {"unknown field", {{"type", "TestAllFields"}, {"speed", 1}}, "component TestAllFields, field \"speed\": unknown field"},
      {"wrong JSON type", {{"type", "TestAllFields"}, {"whole", "three"}}, "field \"whole\": expected an integer, found a text"},
      {"fraction for an integer", {{"type", "TestAllFields"}, {"whole", 1.5}}, "field \"whole\": expected an integer"},
      {"missing id", {{"type", "TestAllFields"}, {"target", "ghost"}}, "field \"target\": no object with id \"ghost\""},
      {"component missing on the object", {{"type", "TestAllFields"}, {"probe", "holder"}}, "field \"probe\": object \"holder\" (\"Holder\") has no Probe"},
      {"unknown method", {{"type", "TestAllFields"}, {"onClick", {{"target", 7}, {"method", "Fly"}}}}, "field \"onClick\": object 7 (\"Target\") has no method \"Fly\""},
      {"wrong argument", {{"type", "TestAllFields"}, {"onClick", {{"target", 7}, {"method", "Add"}, {"argument", "x"}}}}, "method \"Add\" takes an integer"},
      {"bad list entry", {{"type", "TestAllFields"}, {"perLevel", {1, "two"}}}, "field \"perLevel\": entry 1: expected an integer"},
      {"value the type's check refuses", {{"type", "TestAllFields"}, {"number", -2}}, "component TestAllFields, field \"number\": must be 0 or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      engine::BuildScene(Scene({c.component}), "levels/test.json");
      // Reached only if BuildScene returned instead of throwing.
      ADD_FAILURE() << "accepted";
    } catch (const engine::SceneLoadError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("levels/test.json: "), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
  // Nothing of a refused scene ever woke.
  EXPECT_TRUE(Probe::Journal().empty());
}

TEST_F(SceneFile, ObjectLevelMistakesAreRefusedToo) {
  // These mistakes lie in the objects or the file's outer form rather than in a component, so each
  // case supplies a whole scene. Layer 32 is the first value past the allowed range.
  const std::vector<std::pair<Json, const char*>> cases = {
      {Json{{"objects", {{{"id", 1}, {"name", "A"}}, {{"id", 1}, {"name", "B"}}}}}, "the id 1 is used twice"},
      {Json{{"objects", {{{"name", "A"}, {"layer", 32}}}}}, "field \"layer\": expected a layer from 0 to 31"},
      {Json{{"objects", {{{"name", "A"}, {"colour", 1}}}}}, "field \"colour\": unknown object field"},
      {Json{{"objects", {{{"name", "A"}, {"transform", {{"position", {1, 2}}}}}}}}, "expected [x, y, z]"},
      {Json{{"scene", {}}}, "expected {\"objects\": [...]}"},
  };
  for (const auto& [scene, expected] : cases) {
    SCOPED_TRACE(expected);
    try {
      engine::BuildScene(scene, "x.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::SceneLoadError& error) {
      EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
  }
}

TEST_F(SceneFile, ColoursAreReadFromEitherCaseOfHexOrFromChannels) {
  // Each pair of hex digits is divided by 255, so 3A gives 58 / 255. Six digits or three channels
  // leave alpha at 1; eight digits set it.
  const std::vector<std::pair<Json, engine::Color>> cases = {
      {"#ff3A09", {1.0f, 0x3A / 255.0f, 9 / 255.0f, 1.0f}},
      {"#0aB0c0D0", {0x0A / 255.0f, 0xB0 / 255.0f, 0xC0 / 255.0f, 0xD0 / 255.0f}},
      {{0.5, 0.25, 1}, {0.5f, 0.25f, 1.0f, 1.0f}},
  };
  for (const auto& [written, expected] : cases) {
    SCOPED_TRACE(written.dump());
    const engine::BuiltScene built = engine::BuildScene(Scene({{{"type", "TestAllFields"}, {"tint", written}}}), "inline");
    // The holder is the first root. Its fields are already filled by BuildScene, so the scene need
    // not be adopted.
    const engine::Color tint = built.roots.front()->GetComponent<AllFields>()->tint;
    EXPECT_EQ(tint.r, expected.r);
    EXPECT_EQ(tint.g, expected.g);
    EXPECT_EQ(tint.b, expected.b);
    EXPECT_EQ(tint.a, expected.a);
  }
}

TEST_F(SceneFile, EveryKindOfIdNamesItsOwnObject) {
  // Integer and text ids apart, and texts JSON writes with escapes or as they are.
  const std::vector<Json> ids = {7, "7", "plain", "quote\"d", "back\\slash", "tab\there", "\u00fcber", "a/b", -1};
  Json objects = Json::array();
  for (size_t i = 0; i < ids.size(); ++i) {
    objects.push_back({{"id", ids[i]}, {"name", "Target" + std::to_string(i)}});
    // Each holder's number matches its target's, so a reference that resolves to the wrong object
    // shows up as a different name index.
    objects.push_back({{"name", "Holder" + std::to_string(i)}, {"components", {{{"type", "Probe"}, {"partner", ids[i]}}}}});
  }
  const engine::BuiltScene built = engine::BuildScene(Json{{"objects", objects}}, "ids.json");
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i].dump());
    // The scene is not adopted, so the search goes through the built roots instead of the world.
    const engine::GameObject* holder = engine::GameObject::FindAmong(built.roots, "Holder" + std::to_string(i));
    // Stops the test before a null holder is used on the next line.
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetComponent<Probe>()->partner.Get(),
              engine::GameObject::FindAmong(built.roots, "Target" + std::to_string(i)));
  }
}

TEST_F(SceneFile, WakesObjectsInFileOrderAndInactiveOnesNotAtAll) {
  const Json scene = {{"objects",
                       {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"label", "a"}}}}},
                        {{"name", "Template"}, {"active", false}, {"components", {{{"type", "Probe"}, {"label", "t"}}}}},
                        {{"name", "B"},
                         {"components", {{{"type", "Probe"}, {"label", "b"}, {"enabled", false}}}},
                         {"children", {{{"name", "C"}, {"components", {{{"type", "Probe"}, {"label", "c"}}}}}}}}}}};
  engine::BuiltScene built = engine::BuildScene(scene, "inline");
  engine.world().Adopt(std::move(built.objects), built.roots);
  // The inactive Template leaves no entry. B's probe is disabled, so it gets Awake without
  // OnEnable, and its child C follows it. No frame has run, so Adopt alone made these calls.
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "c.Awake", "c.OnEnable"}));
}

TEST_F(SceneFile, InstantiateCopiesATemplateAndRemapsInnerReferences) {
  const Json scene = {{"objects",
                       {{{"id", "outside"}, {"name", "Outside"}},
                        {{"id", "tpl"},
                         {"name", "Soldier"},
                         {"active", false},
                         {"transform", {{"position", {5, 0, 0}}}},
                         {"components", {{{"type", "TestAllFields"}, {"whole", 9}, {"target", "gun"}, {"group", {"outside"}}}}},
                         {"children", {{{"id", "gun"}, {"name", "Gun"}, {"tag", "Weapon"}}}}}}}};
  engine::BuiltScene built = engine::BuildScene(scene, "inline");
  engine.world().Adopt(std::move(built.objects), built.roots);
  engine::GameObject* original = engine.world().FindByPath("Soldier");

  engine::GameObject* copy = engine::Instantiate(*original);
  EXPECT_EQ(copy->name, "Soldier(Clone)");
  // The copy keeps the template's inactive state, so a caller has to activate it before its
  // components wake.
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform.position(), engine::Vector3(5, 0, 0));
  auto* fields = copy->GetComponent<AllFields>();
  EXPECT_EQ(fields->whole, 9);
  // The reference to the gun lay inside the copied tree, so it must lead to the copy's own Gun.
  // Were it left alone, every soldier made from the template would share the template's gun.
  EXPECT_EQ(fields->target.Get(), copy->Find("Gun"));
  EXPECT_EQ(copy->Find("Gun")->tag, "Weapon");
  // Outside is not part of the copied tree, so this reference still leads to the one original
  // object.
  EXPECT_EQ(fields->group[0].Get(), engine.world().FindByPath("Outside"));
  // Remapping must change the copy only and leave the template's own reference as it was.
  EXPECT_EQ(original->GetComponent<AllFields>()->target.Get(), original->Find("Gun"));
}

TEST_F(SceneFile, MessagesReachEveryReceiverUpThePathAndNeedNone) {
  engine::GameObject* parent = engine.world().CreateObject("parent");
  parent->AddComponent<Probe>()->label = "parent";
  engine::GameObject* child = engine.world().CreateObject("child", parent);
  child->AddComponent<Probe>()->label = "child";
  child->AddComponent<Probe>()->label = "child2";
  // Drops the Awake and OnEnable entries from adding the probes, so only message calls are
  // compared.
  Probe::Journal().clear();

  // Reaches both probes on the child in the order they were added, then the one on the parent; an
  // object that answers does not stop the message.
  child->SendMessageUpwards("Say", std::string("PickUpItem"));
  // A message no component knows is not an error; it simply adds nothing to the journal.
  child->SendMessage("NobodyHasThis");
  child->SendMessage("Add", 1.5f);  // wrong argument kind: nobody is called
  EXPECT_EQ(Probe::Journal(),
            (std::vector<std::string>{"child.Say PickUpItem", "child2.Say PickUpItem", "parent.Say PickUpItem"}));
}
