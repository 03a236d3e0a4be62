// Values the navigation, route, mini-map and soldier components cannot use are refused when the
// scene file loads, with the file, the object and the field named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneFile.h"
#include "tests/support/TestEngine.h"

namespace {

// Each case loads a scene whose Holder object carries one bad component, and passes if BuildScene
// throws SceneLoadError with all three parts in its text: the file, the object and the expected
// words. An exception of another type is not caught here, so gtest reports it and the cases after
// it do not run.
TEST(LoadChecks, RefuseValuesTheComponentsCannotUseNamingFileObjectAndField) {
  struct Case {
    const char* what;
    std::string component;
    // A fragment looked up anywhere in the message, so a case may give the whole reason or, as for
    // maxSlope, no more than the component and field.
    const char* expected;
  };
  // The ids "a" and "b" are objects of the scene built below, so the routes themselves resolve. A
  // route of two has waypoints 0 and 1, which makes 2 the first index past its end. Real numbers
  // are expected with six decimals, so -1 is matched as -1.000000.
  const std::vector<Case> cases = {
      {"a route of one waypoint", R"({"type": "PathFollower", "waypoints": ["a"]})",
       "component PathFollower, field \"waypoints\": a route needs at least two waypoints, it has 1"},
      {"a negative route speed", R"({"type": "PathFollower", "waypoints": ["a", "b"], "speed": -1})",
       "field \"speed\": -1.000000 must be 0 or more"},
      {"an event off the route", R"({"type": "PathFollower", "waypoints": ["a", "b"],
         "events": [{"waypoint": 2, "call": {"target": "a", "method": "Ping"}}]})",
       "field \"events\": entry 0: waypoint 2 is not on the route of 2"},
      {"a malformed event", R"({"type": "PathFollower", "waypoints": ["a", "b"], "events": [{"waypoint": 0}]})",
       "field \"events\": entry 0: expected a waypoint event"},
      {"a start off the route", R"({"type": "PathFollower", "waypoints": ["a", "b"], "startWaypoint": 5})",
       "field \"startWaypoint\": 5 is not a waypoint"},
      {"a negative agent speed", R"({"type": "NavAgent", "speed": -2})",
       "component NavAgent, field \"speed\": -2.000000 must be 0 or more"},
      {"an agent of no size", R"({"type": "NavAgent", "radius": 0})", "field \"radius\": 0.000000 must be above 0"},
      {"a jump to nowhere", R"({"type": "OffMeshLink"})",
       "component OffMeshLink, field \"end\": a jump needs the object it leads to"},
      {"a surface with a wall for a slope", R"({"type": "NavMeshSurface", "maxSlope": 90})",
       "component NavMeshSurface, field \"maxSlope\""},
      {"an unknown marker kind", R"({"type": "MinimapMarker", "kind": "Tank"})",
       "field \"kind\": expected one of \"Enemy\", \"Prisoner\", \"Computer\", \"Truck\", \"Objective\""},
      {"a soldier with a negative reaction time", R"({"type": "NpcBrain", "reactionTime": -0.5})",
       "component NpcBrain, field \"reactionTime\": -0.500000 must be 0 or more"},
      {"a soldier's patrol through nothing", R"({"type": "NpcBrain", "waypoints": ["a", null]})",
       "field \"waypoints\": entry 1 names no object"},
      {"a gun that heals", R"({"type": "NpcGun", "damage": -5})", "component NpcGun, field \"damage\""},
      {"bursts shorter than their least", R"({"type": "NpcGun", "burstMin": 4, "burstMax": 2})",
       "field \"burstMax\": 2 must be burstMin or more"},
      {"a radar of no range", R"({"type": "MinimapRadar", "player": "a", "range": 0})",
       "component MinimapRadar, field \"range\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The component text is spliced in as the one entry of Holder's list. Object "a" carries a
    // Probe, so the target of the off-route event has a component on it.
    const std::string json = R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Probe"}]}, {"id": "b", "name": "B"},
      {"id": "holder", "name": "Holder", "components": [)" +
                             c.component + "]}]}";
    try {
      // A fresh engine for each case keeps one failed load from touching the next. It is declared
      // inside the try block, so it is torn down before the handler reads the error.
      testing_support::TestEngine engine;
      engine::BuildScene(engine::Json::parse(json), "levels/Courtyard.json");
      // Reached when the bad value was loaded without complaint. The failure is not fatal, so the
      // remaining cases are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const engine::SceneLoadError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("levels/Courtyard.json: "), std::string::npos) << message;
      EXPECT_NE(message.find("object \"Holder\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

}  // namespace
