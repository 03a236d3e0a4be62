// The spline path-follower on small routes built in code: waypoint events once per pass for
// each end-of-route rule, pauses, speed changes, stopping, enabling and finding it from a hit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Time.h"
#include "platform/path/PathFollower.h"
#include "platform/path/Spline.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector3;
using path::PathFollower;
using testing_support::Probe;

// Writes each number with the six decimals of std::to_string, so 10 becomes 10.000000.
std::string Triple(const Vector3& v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// A walker on a route through `corners` with an event calling Add(i) at each waypoint i, and
// an animator to show its speed.
class Route {
 public:
  // Writes the scene as text, builds it and hands it to the world. `fields` goes inside the
  // follower's braces after its events, so it must be empty or start with a comma.
  Route(const std::vector<Vector3>& corners, const std::string& fields) {
    std::string objects, ids, events;
    for (size_t i = 0; i < corners.size(); ++i) {
      const std::string id = "\"w" + std::to_string(i) + "\"";
      // Each waypoint entry ends in a comma because the Events and Walker objects follow it. The
      // id and event lists stand alone in their brackets, so they put the comma before every entry
      // but the first.
      objects += R"({"id": )" + id + R"(, "name": "W)" + std::to_string(i) + R"(", "transform": {"position": )" +
                 Triple(corners[i]) + "}},";
      ids += (i ? ", " : "") + id;
      // The argument is the waypoint's own index, which lets Passed() turn the recorded calls back
      // into a list of waypoints.
      events += std::string(i ? ", " : "") + R"({"waypoint": )" + std::to_string(i) +
                R"(, "call": {"target": "events", "method": "Add", "argument": )" + std::to_string(i) + "}}";
    }
    const std::string json = R"({"objects": [)" + objects + R"(
      {"id": "events", "name": "Events", "components": [{"type": "Probe", "label": "route"}]},
      {"name": "Walker", "components": [
        {"type": "Animator", "states": ["Idle", "Walk"]},
        {"type": "PathFollower", "waypoints": [)" +
                             ids + R"(], "events": [)" + events + "]" + fields + "}]}]}";
    // The journal is shared by all routes in the program, so calls left by an earlier case would
    // otherwise show up in this one's list.
    Probe::Journal().clear();
    engine::BuiltScene built = engine::BuildScene(engine::Json::parse(json), "route test");
    // The world takes over the built objects here, and the walker is looked up in that world, so
    // the lookup has to come after this.
    engine.world().Adopt(std::move(built.objects), built.roots);
    walker = engine.world().FindByPath("Walker");
    follower = walker->GetComponent<PathFollower>();
  }

  // The waypoints whose events have fired, in order.
  static std::vector<int> Passed() {
    std::vector<int> passed;
    for (const std::string& call : Probe::CallsOf("route")) {
      // Calls are recorded as text. Those not beginning with "Add" are skipped, and the rest after
      // those three letters goes to std::stoi, which passes over leading blanks and throws if no
      // number follows.
      if (call.rfind("Add", 0) == 0) passed.push_back(std::stoi(call.substr(3)));
    }
    return passed;
  }
  Vector3 At() const { return walker->transform.position(); }
  float ShownSpeed() const { return walker->GetComponent<engine::Animator>()->GetFloat("Speed"); }

  // The engine's world holds the walker and follower, so the two pointers below are good for as
  // long as this member lives. The name also hides nothing: before `::` the compiler looks for
  // namespaces and types, not for members.
  testing_support::TestEngine engine;
  engine::GameObject* walker = nullptr;
  PathFollower* follower = nullptr;
};

// Sides of 10 m, with waypoints 0 to 3 in order. Whether the side from 3 back to 0 is walked
// depends on the route being closed.
const std::vector<Vector3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
const std::vector<Vector3> line = {{0, 0, 0}, {20, 0, 0}};

TEST(PathFollower, EachWaypointsEventFiresOncePerPassUnderEveryEndOfRouteRule) {
  struct Case {
    const char* name;
    std::string fields;
    float laps;          // how far to walk, in route lengths
    float frameSeconds;  // long frames cross more than one waypoint at a time
    std::vector<int> passed;
    bool finished;
  };
  // The starting waypoint's event is not expected at the outset, so the lists begin with the next
  // one. The tenth of a length beyond a whole number of laps gets the walker past the last
  // expected waypoint but not as far as the one after. On the open loop, 2.1 lengths give 1, 2, 3
  // going out and 2, 1, 0 coming back, with the turning point 3 listed once.
  const std::vector<Case> cases = {
      {"closed, loop: round and round",
       R"(, "closed": true, "loop": true, "speed": 8)",
       2.1f,
       1.0f / 60,
       {1, 2, 3, 0, 1, 2, 3, 0},
       false},
      {"closed, once: one lap back to the start",
       R"(, "closed": true, "speed": 8)",
       1.5f,
       1.0f / 60,
       {1, 2, 3, 0},
       true},
      {"open, loop: there and back", R"(, "loop": true, "speed": 8)", 2.1f, 1.0f / 60, {1, 2, 3, 2, 1, 0}, false},
      {"open, once: to the last waypoint", R"(, "speed": 8)", 2.0f, 1.0f / 60, {1, 2, 3}, true},
      {"starting at a later waypoint",
       R"(, "closed": true, "loop": true, "speed": 8, "startWaypoint": 2)",
       1.1f,
       1.0f / 60,
       {3, 0, 1, 2},
       false},
      {"a fast walker in long frames",
       R"(, "closed": true, "loop": true, "speed": 30)",
       2.05f,
       1.0f / 3,
       {1, 2, 3, 0, 1, 2, 3, 0},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Route route(square, c.fields);
    // One frame runs before the route's length is read, and it is counted in the total, which is
    // why the later call runs frames - 1.
    route.engine.Frames(1, c.frameSeconds);
    // Distance over speed gives seconds, and seconds over frame time gives frames. Were the route
    // 44 m long, 2.1 laps at speed 8 would be 92.4 m, 11.55 s and 693 frames of 1/60 s. Rounding
    // to the nearest keeps a float error from dropping a frame.
    const int frames =
        static_cast<int>(std::lround(c.laps * route.follower->routeLength() / route.follower->speed / c.frameSeconds));
    route.engine.Frames(frames - 1, c.frameSeconds);
    EXPECT_EQ(Route::Passed(), c.passed);
    EXPECT_EQ(route.follower->finished(), c.finished);
  }
}

TEST(PathFollower, AnUnlimitedPauseHoldsUntilResumeATimedOneEndsByItselfAndStopIsFinal) {
  Route route(line, R"(, "speed": 2)");
  route.engine.RunFor(1.0f);
  EXPECT_NEAR(route.At().x, 2.0f, 0.05f);
  EXPECT_NEAR(route.At().z, 0.0f, 1e-3f);
  EXPECT_NEAR(route.walker->transform.forward().x, 1.0f, 1e-3f) << "facing along the route";
  EXPECT_FLOAT_EQ(route.ShownSpeed(), 2.0f);

  route.follower->Pause();
  route.engine.RunFor(5.0f);
  EXPECT_TRUE(route.follower->paused());
  EXPECT_NEAR(route.At().x, 2.0f, 0.05f) << "held for as long as it takes";
  EXPECT_FLOAT_EQ(route.ShownSpeed(), 0.0f);
  route.follower->Resume();
  route.engine.RunFor(1.0f);
  EXPECT_FALSE(route.follower->paused());
  EXPECT_NEAR(route.At().x, 4.0f, 0.05f);

  route.follower->Pause(1.5f);
  route.engine.RunFor(1.0f);
  EXPECT_NEAR(route.At().x, 4.0f, 0.05f);
  // Half a second of the pause is left, so 1 s of this 1.5 s is walked at speed 2, from 4 m to 6
  // m.
  route.engine.RunFor(1.5f);
  EXPECT_NEAR(route.At().x, 6.0f, 0.1f) << "on again after 1.5 s";

  // A paused game holds a walking follower too.
  engine::Time::SetTimeScale(0.0f);
  route.engine.RunFor(1.0f);
  // The time scale is global, so it is put back at once; left at 0 it would hold the rest of this
  // test and those run after it.
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(route.At().x, 6.0f, 0.1f);

  route.follower->Stop();
  route.follower->Resume();
  route.engine.RunFor(1.0f);
  EXPECT_TRUE(route.follower->stopped());
  EXPECT_NEAR(route.At().x, 6.0f, 0.1f) << "a stopped walk does not resume";
}

TEST(PathFollower, ChangeSpeedTakesEffectAtOnceAndANegativeSpeedHoldsIt) {
  Route route(line, R"(, "speed": 1)");
  route.engine.RunFor(1.0f);
  // Measuring from here leaves the first second, walked at the old speed, out of the comparison.
  const float before = route.At().x;
  route.follower->ChangeSpeed(5.0f);
  route.engine.RunFor(1.0f);
  EXPECT_NEAR(route.At().x - before, 5.0f, 0.05f);
  EXPECT_FLOAT_EQ(route.ShownSpeed(), 5.0f);
  // A negative speed is expected to become 0, so the walker stands still and does not walk
  // backwards.
  route.follower->ChangeSpeed(-3.0f);
  const float held = route.At().x;
  route.engine.RunFor(1.0f);
  EXPECT_FLOAT_EQ(route.follower->speed, 0.0f);
  EXPECT_NEAR(route.At().x, held, 1e-4f);
}

TEST(PathFollower, ADisabledFollowerWaitsUntilEnabledAndIsFoundFromAHitBelowIt) {
  Route route(line, R"(, "enabled": false, "speed": 3)");
  // The chest is a child of the walker and has no follower of its own, so Find has to climb to the
  // parent to succeed.
  engine::GameObject* hit = route.engine.world().CreateObject("Chest", route.walker);
  route.engine.RunFor(1.0f);
  EXPECT_EQ(route.At(), Vector3(0.0f)) << "a prisoner waits where he stands";
  route.follower->SetEnabled(true);
  route.engine.RunFor(1.0f);
  EXPECT_NEAR(route.At().x, 3.0f, 0.1f);
  EXPECT_EQ(PathFollower::Find(*hit), route.follower);
  EXPECT_EQ(PathFollower::Find(*route.walker), route.follower);
  EXPECT_EQ(PathFollower::Find(*route.engine.world().FindByPath("Events")), nullptr);
}

TEST(Spline, PassesThroughEveryPointAndHeadsAlongTheRoute) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    path::Spline spline;
    spline.Set(square, closed);
    // DistanceAt gives how far along the curve a point lies and Position turns that distance back
    // into a place, so the round trip must end at the point itself.
    for (int i = 0; i < 4; ++i) {
      EXPECT_LT(glm::distance(spline.Position(spline.DistanceAt(i)), square[static_cast<size_t>(i)]), 1e-3f) << i;
    }
    const Vector3 leaving = spline.Direction(0.0f);
    // On the closed route the last point, (0, 0, 10), leads into the first, so the curve may leave
    // at a slant: 0.5 allows up to 60 degrees off the edge. The open route has nothing before its
    // first point and is held to about 26 degrees.
    EXPECT_GT(leaving.x, closed ? 0.5f : 0.9f) << "it leaves the first point towards the second";
    // Between two waypoints it stays near the straight edge (no loops or wide swings).
    const float middle = (spline.DistanceAt(0) + spline.DistanceAt(1)) * 0.5f;
    // This edge runs along z = 0, so the z value is the distance by which the curve strays from
    // it.
    EXPECT_LT(std::abs(spline.Position(middle).z), 1.5f);
  }
  path::Spline round;
  round.Set(square, true);
  EXPECT_GT(round.length(), 40.0f) << "a smooth curve through the corners, a little longer than the square";
  EXPECT_LT(round.length(), 48.0f);
  path::Spline straight;
  straight.Set(line, false);
  // With two points there is nothing to bend round, so distance along the route equals x.
  EXPECT_NEAR(straight.length(), 20.0f, 1e-3f);
  EXPECT_NEAR(straight.Position(5.0f).x, 5.0f, 1e-3f);
}

}  // namespace
