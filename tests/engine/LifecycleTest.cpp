/*
 * Checks when the engine calls a component's lifecycle methods, when a destroyed object really
 * goes, and what FindObjectsOfType returns as components come and go. The tests build objects in a
 * fresh TestEngine world, change them, usually advance it with Frames or RunFor, and then look at
 * handles, counters or the journal that Probe components write under their labels. That journal is
 * static and outlives both the probes and the engine, so the fixture empties it before each test.
 * Changing activity or enabledness calls its methods at once, whereas Start, the updates and the
 * removal of destroyed objects need a frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/TypeRegistry.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

using testing_support::Probe;
using testing_support::TestEngine;
using Calls = std::vector<std::string>;

namespace {
// Registered types the frame loop calls by what they (or a base) override.
struct CountsUpdates : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};
// Overrides LateUpdate alone, so its Update can only be found through the base. That is the case
// an engine listing types by what they override could miss.
struct InheritsUpdate : CountsUpdates {
  int lateUpdates = 0;
  void LateUpdate() override { ++lateUpdates; }
};
// These objects at namespace scope register the types before main runs, so every test sees both as
// registered.
const engine::Registration<CountsUpdates> countsUpdates("LifecycleCountsUpdates", nullptr);
const engine::Registration<InheritsUpdate> inheritsUpdate("LifecycleInheritsUpdate", nullptr);
// Made only in code: no registered type says what they are.
struct UnlistedUpdater : CountsUpdates {};
// Shares only engine::Component with the counting types, so a search for CountsUpdates must pass
// it over.
struct UnlistedOther : engine::Component {};

// Fixed steps fall on some 60 Hz frames and not others; these tests are about the rest.
Calls WithoutFixedSteps(Calls calls) {
  // Removes every such entry from the by-value copy and keeps the order of the rest; the journal
  // itself is untouched.
  std::erase(calls, "FixedUpdate");
  return calls;
}
}  // namespace

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Probe::Journal().clear(); }

  // The label is set after AddComponent returns. On an active object Awake and OnEnable have
  // already run by then and stand in the journal under the default label "probe"; on an inactive
  // one they come later and carry the given label.
  Probe* AddProbe(engine::GameObject* object, const std::string& label) {
    auto* probe = object->AddComponent<Probe>();
    probe->label = label;
    return probe;
  }

  // GoogleTest makes a new fixture for each test, so no object carries over from one test to the
  // next.
  TestEngine engine;
};

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateOnlyWhileEnabled) {
  engine::GameObject* object = engine.world().CreateObject("a");
  Probe* probe = object->AddComponent<Probe>();
  // The object is active, so Awake and OnEnable have already run; clearing the journal next drops
  // them. Start has not run, because no frame has passed.
  probe->SetEnabled(false);
  Probe::Journal().clear();
  probe->label = "p";
  engine.Frames(1);
  EXPECT_EQ(Probe::CallsOf("p"), Calls{});

  probe->SetEnabled(true);
  engine.Frames(2);
  // Two frames but one Start: the first gives Start, Update, LateUpdate and the second only
  // Update, LateUpdate. OnEnable comes from SetEnabled, ahead of both.
  EXPECT_EQ(WithoutFixedSteps(Probe::CallsOf("p")),
            (Calls{"OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, AwakeWaitsUntilTheObjectIsFirstActiveInTheHierarchy) {
  engine::GameObject* parent = engine.world().CreateObject("parent");
  // Must come before the child is made, or the probe would wake as soon as it was added.
  parent->SetActive(false);
  engine::GameObject* child = engine.world().CreateObject("child", parent);
  Probe* probe = AddProbe(child, "p");
  probe->SetEnabled(false);  // Awake runs for a disabled component too
  EXPECT_EQ(Probe::CallsOf("p"), Calls{});

  parent->SetActive(true);
  EXPECT_EQ(Probe::CallsOf("p"), Calls{"Awake"});
  probe->SetEnabled(true);
  parent->SetActive(false);
  parent->SetActive(true);
  // No frame runs in this test, so these calls come straight from SetEnabled and SetActive.
  // Switching the parent off and on again repeats OnDisable and OnEnable but not Awake.
  EXPECT_EQ(Probe::CallsOf("p"), (Calls{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
}

TEST_F(Lifecycle, ActiveInHierarchyNeedsEveryParentActive) {
  engine::GameObject* root = engine.world().CreateObject("root");
  engine::GameObject* middle = engine.world().CreateObject("middle", root);
  engine::GameObject* leaf = engine.world().CreateObject("leaf", middle);
  middle->SetActive(false);
  // activeSelf is the leaf's own flag, which the inactive middle object leaves alone; only
  // activeInHierarchy looks at the ancestors.
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->SetParent(root);
  EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  engine::GameObject* object = engine.world().CreateObject("doomed");
  AddProbe(object, "p");
  // A handle turns false once its object is gone; the raw pointer could not be tested after the
  // frame.
  engine::Handle<engine::GameObject> handle(object);
  engine.Frames(1);

  struct Destroyer : engine::Component {
    engine::Handle<engine::GameObject> target;
    bool sawTargetAfterDestroy = false;
    void Update() override {
      // Once the target is gone this returns early, so the flag keeps what was seen in the frame
      // of the request.
      if (!target) return;
      engine::Destroy(target.Get());
      sawTargetAfterDestroy = static_cast<bool>(target);
    }
  };
  auto* destroyer = engine.world().CreateObject("destroyer")->AddComponent<Destroyer>();
  destroyer->target = handle;
  // Drops the first frame's Start and updates, leaving only the calls of the frame in which the
  // object is destroyed.
  Probe::Journal().clear();
  engine.Frames(1);

  EXPECT_TRUE(destroyer->sawTargetAfterDestroy);
  EXPECT_FALSE(handle);
  // The doomed object still had its Update and LateUpdate in the frame of the request.
  EXPECT_EQ(WithoutFixedSteps(Probe::CallsOf("p")), (Calls{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
  engine::GameObject* object = engine.world().CreateObject("later");
  engine::Handle<engine::GameObject> handle(object);
  engine::Destroy(object, 1.0f);
  engine.RunFor(0.9f);
  EXPECT_TRUE(handle);
  // 0.9 s falls short of the 1.0 s delay; this brings the total to about 1.1 s, past it.
  engine.RunFor(0.2f);
  EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildrenAndTheirComponents) {
  engine::GameObject* parent = engine.world().CreateObject("parent");
  engine::GameObject* child = engine.world().CreateObject("child", parent);
  // The handle is to the component, so the test shows that the child's Probe went too, not just
  // the parent object.
  engine::Handle<Probe> probe(AddProbe(child, "c"));
  engine::Destroy(parent);
  engine.Frames(1);
  EXPECT_FALSE(probe);
  EXPECT_EQ(engine.world().FindByPath("parent"), nullptr);
  EXPECT_EQ(Probe::CallsOf("c").back(), "OnDestroy");
}

// The scene-wide singleton pattern: the component clears `instance` in OnDestroy when it
// still points at itself, so "instance exists" stays an honest test.
struct SceneSingleton : engine::Component {
  static SceneSingleton* instance;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    // Without the comparison, destroying an older singleton would clear the pointer to the newer
    // one.
    if (instance == this) instance = nullptr;
  }
};
SceneSingleton* SceneSingleton::instance = nullptr;

TEST_F(Lifecycle, WhatIsDestroyedLeavesTheListsOfTheObjectsThatStay) {
  engine::GameObject* parent = engine.world().CreateObject("parent");
  engine::GameObject* first = engine.world().CreateObject("first", parent);
  engine::GameObject* second = engine.world().CreateObject("second", parent);
  // Not destroyed by name below; it has to go along with its parent "first".
  engine.world().CreateObject("grandchild", first);
  Probe* gone = AddProbe(parent, "gone");
  Probe* kept = AddProbe(parent, "kept");
  Probe* secondGone = AddProbe(second, "secondGone");
  Probe* secondKept = AddProbe(second, "secondKept");
  engine::Destroy(first);
  // Destroy given a component removes that component alone; its object and the other probe stay.
  engine::Destroy(gone);
  engine::Destroy(secondGone);
  engine.Frames(1);

  EXPECT_EQ(parent->children(), (std::vector<engine::GameObject*>{second}));
  ASSERT_EQ(parent->components().size(), 1u);
  EXPECT_EQ(parent->components()[0].get(), kept);
  ASSERT_EQ(second->components().size(), 1u);
  EXPECT_EQ(second->components()[0].get(), secondKept);
  EXPECT_EQ(engine.world().FindByPath("parent/first/grandchild"), nullptr);
  EXPECT_EQ(engine.world().FindObjectsOfType<Probe>(), (std::vector<Probe*>{kept, secondKept}));
}

TEST_F(Lifecycle, LastCreatedSingletonWinsAndNeverDangles) {
  engine::GameObject* first = engine.world().CreateObject("first");
  first->AddComponent<SceneSingleton>();
  engine::GameObject* second = engine.world().CreateObject("second");
  auto* secondSingleton = second->AddComponent<SceneSingleton>();
  EXPECT_EQ(SceneSingleton::instance, secondSingleton);
  engine::Destroy(first);
  engine.Frames(1);
  EXPECT_EQ(SceneSingleton::instance, secondSingleton);
  engine::Destroy(second);
  engine.Frames(1);
  EXPECT_EQ(SceneSingleton::instance, nullptr);
}

TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : engine::Component {
    Probe* spawned = nullptr;
    void Update() override {
      // Adds a single probe, however many frames run.
      if (spawned) return;
      spawned = gameObject().AddComponent<Probe>();
      spawned->label = "late";
    }
  };
  engine.world().CreateObject("spawner")->AddComponent<Spawner>();
  engine.Frames(1);
  EXPECT_EQ(Probe::CallsOf("probe"), (Calls{"Awake", "OnEnable"}));  // labelled after its Awake
  // Nothing runs for it before its Start, not even the LateUpdate of the same frame.
  EXPECT_EQ(Probe::CallsOf("late"), Calls{});
  engine.Frames(1);
  EXPECT_EQ(WithoutFixedSteps(Probe::CallsOf("late")), (Calls{"Start", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, QuitRunsEveryOnApplicationQuitThenEnds) {
  AddProbe(engine.world().CreateObject("a"), "a");
  engine::GameObject* inactive = engine.world().CreateObject("b");
  AddProbe(inactive, "b");
  inactive->SetActive(false);
  engine.Frames(1);
  // Only a request: Finished stays false until the next frame has delivered OnApplicationQuit.
  engine->RequestQuit();
  EXPECT_FALSE(engine->Finished());
  engine.Frames(1);
  EXPECT_TRUE(engine->Finished());
  EXPECT_EQ(Probe::CallsOf("a").back(), "OnApplicationQuit");
  // Its last call was the OnDisable from being deactivated, so the list is not empty and back()
  // can be read.
  EXPECT_NE(Probe::CallsOf("b").back(), "OnApplicationQuit");
  const size_t before = Probe::Journal().size();
  engine.Frames(1);
  // A frame asked for after the end adds no calls.
  EXPECT_EQ(Probe::Journal().size(), before);
}

TEST_F(Lifecycle, FindObjectsOfTypeFollowsComponentsComingAndGoing) {
  const auto labels = [&] {
    std::vector<std::string> found;
    for (const Probe* probe : engine.world().FindObjectsOfType<Probe>()) found.push_back(probe->label);
    return found;
  };
  engine::GameObject* a = engine.world().CreateObject("a");
  AddProbe(a, "a1");
  engine::GameObject* b = engine.world().CreateObject("b");
  AddProbe(b, "b1");
  EXPECT_EQ(labels(), (std::vector<std::string>{"a1", "b1"}));

  // Made after a look, and one gone: the next look sees both, in creation order.
  AddProbe(a, "a2");
  // Takes b1 along with the object, but only at the end of the next frame, hence the Frames call.
  engine::Destroy(b);
  engine.Frames(1);
  EXPECT_EQ(labels(), (std::vector<std::string>{"a1", "a2"}));
  AddProbe(engine.world().CreateObject("c"), "c1");
  EXPECT_EQ(labels(), (std::vector<std::string>{"a1", "a2", "c1"}));

  // Only the live ones: an inactive object's components are skipped, and back once active.
  a->SetActive(false);
  EXPECT_EQ(labels(), (std::vector<std::string>{"c1"}));
  a->SetActive(true);
  EXPECT_EQ(labels(), (std::vector<std::string>{"a1", "a2", "c1"}));
  EXPECT_TRUE(engine.world().FindObjectsOfType<engine::Camera>().empty());
}

TEST_F(Lifecycle, FindObjectsOfTypeFindsEveryKindOfThatTypeRegisteredOrNot) {
  engine::GameObject* object = engine.world().CreateObject("a");
  object->AddComponent<UnlistedOther>();
  auto* unlisted = object->AddComponent<UnlistedUpdater>();
  auto* inherited = object->AddComponent<InheritsUpdate>();
  AddProbe(object, "a");
  auto* own = object->AddComponent<CountsUpdates>();
  // Results follow the order of creation across the different types, not grouped by type. The
  // Probe and UnlistedOther on the same object are left out.
  EXPECT_EQ(engine.world().FindObjectsOfType<CountsUpdates>(), (std::vector<CountsUpdates*>{unlisted, inherited, own}));
  EXPECT_EQ(engine.world().FindObjectsOfType<InheritsUpdate>(), (std::vector<InheritsUpdate*>{inherited}));

  // More of the kinds already looked at.
  engine::GameObject* other = engine.world().CreateObject("b");
  // The searches above have already met these types, so anything remembered from them must still
  // let the new components in.
  auto* second = other->AddComponent<InheritsUpdate>();
  other->AddComponent<UnlistedOther>();
  auto* unlistedSecond = other->AddComponent<UnlistedUpdater>();
  EXPECT_EQ(engine.world().FindObjectsOfType<CountsUpdates>(),
            (std::vector<CountsUpdates*>{unlisted, inherited, own, second, unlistedSecond}));
  EXPECT_EQ(engine.world().FindObjectsOfType<InheritsUpdate>(), (std::vector<InheritsUpdate*>{inherited, second}));
  EXPECT_EQ(engine.world().FindObjectsOfType<UnlistedOther>().size(), 2u);
}

TEST_F(Lifecycle, EachPhaseCallsTheTypesThatHaveItOwnOrInherited) {
  engine::GameObject* object = engine.world().CreateObject("a");
  auto* own = object->AddComponent<CountsUpdates>();
  auto* inherited = object->AddComponent<InheritsUpdate>();
  engine.Frames(3);
  // The components exist before the first frame, so three frames mean exactly three calls; a type
  // listed twice for one phase would show as six.
  EXPECT_EQ(own->updates, 3);
  EXPECT_EQ(inherited->updates, 3) << "Update from its base";
  EXPECT_EQ(inherited->lateUpdates, 3);
}
