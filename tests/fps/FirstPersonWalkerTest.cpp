// The placeholder walker: a player on flat ground with its capsule and kinematic body, as the
// campaign scenes carry it, driven through the same inputs the stick, the keys and the look pad
// feed.
#include "platform/fps/FirstPersonWalker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/support/TestEngine.h"

using engine::Vector3;

namespace {

// The player at the origin on a wide ground, its body turned by `yaw`, plus `extra` objects
// (JSON object entries, comma-led).
std::string PlayerScene(float yaw, const std::string& walkerFields = "", const std::string& extra = "") {
  // Both insertions land inside the JSON, so walkerFields has to begin with a comma just as extra
  // does. The player's origin is at its feet: the capsule is 1.8 high and centred at 0.9, so its
  // bottom is at y = 0, level with the ground's top.
  return R"({"objects": [
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Player", "tag": "Player", "transform": {"rotation": [0, )" +
         std::to_string(yaw) + R"(, 0]},
     "components": [
       {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
       {"type": "FirstPersonWalker", "cameraPivot": "eye")" +
         walkerFields + R"(}],
     "children": [{"id": "eye", "name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
                   "components": [{"type": "Camera"}]}]})" +
         extra + "]}";
}

// A headless engine holding one such scene, woken and one frame on.
class Level {
 public:
  // The objects can be found only once the world has adopted them. The frame at the end runs
  // before any input is held, so a test starts with the walker awake and still at the origin.
  explicit Level(const std::string& json) {
    engine::BuiltScene built = engine::BuildScene(engine::Json::parse(json), "walker test");
    engine.world().Adopt(std::move(built.objects), built.roots);
    player = engine.world().FindByPath("Player");
    walker = player->GetComponent<fps::FirstPersonWalker>();
    eye = engine.world().FindByPath("Player/Eye");
    engine.Frames(1);
  }
  // The value stays held over later frames until it is set again, so a test sets 0 to let go.
  void Hold(const std::string& axis, float value) { touch::OnScreenControls::current().HoldAxis(axis, value); }
  Vector3 Feet() const { return player->transform.position(); }

  testing_support::TestEngine engine;
  // These pointers lead into the engine's world and are good only as long as this Level lives.
  engine::GameObject* player = nullptr;
  engine::GameObject* eye = nullptr;
  fps::FirstPersonWalker* walker = nullptr;
};

// The text starts with a comma, so several boxes can be joined and passed as extra. The size is
// the full extent: depth 1 around z = 3.5 puts the near face at z = 3.
std::string Box(const char* name, const Vector3& centre, const Vector3& size) {
  const auto triple = [](const Vector3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
  };
  return std::string(R"(, {"name": ")") + name + R"(", "transform": {"position": )" + triple(centre) +
         R"(}, "components": [{"type": "BoxCollider", "size": )" + triple(size) + "}]}";
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
  EXPECT_LT(glm::distance(actual, expected), tolerance)
      << what << ": at (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

// The length of direction is the expected share of moveSpeed, so a stick pushed halfway has length
// 0.5.
struct DriveCase {
  const char* name;
  std::function<void(Level&)> drive;
  Vector3 direction;  // in the body's own frame: +Z forward, +X right
};

// Nothing is pressed until the returned function runs, which must be while a Level exists, since
// it acts on the current engine's input.
std::function<void(Level&)> Key(const char* button) {
  return [button](Level&) { engine::Input::current().SetButton(button, true); };
}

// Sets both axes, so a later call fully replaces an earlier one.
std::function<void(Level&)> Stick(float horizontal, float vertical) {
  return [=](Level& level) {
    level.Hold("Horizontal", horizontal);
    level.Hold("Vertical", vertical);
  };
}

}  // namespace

TEST(FirstPersonWalker, StickAndKeysWalkAtMoveSpeedAlongTheBodysFacing) {
  const DriveCase cases[] = {
      {"stick forward", Stick(0, 1), {0, 0, 1}},
      {"stick left", Stick(-1, 0), {-1, 0, 0}},
      {"stick half back", Stick(0, -0.5f), {0, 0, -0.5f}},
      {"stick diagonal", Stick(1, 1), Vector3(1, 0, 1) / std::sqrt(2.0f)},
      {"W", Key("Forward"), {0, 0, 1}},
      {"S", Key("Back"), {0, 0, -1}},
      {"D", Key("Right"), {1, 0, 0}},
      {"A", Key("Left"), {-1, 0, 0}},
      // Together they are no faster than either.
      {"stick and W", [](Level& level) { Stick(0, 1)(level); Key("Forward")(level); }, {0, 0, 1}},
  };
  // A new level for each case keeps inputs held in one from leaking into the next.
  for (const DriveCase& drive : cases) {
    // Turned a quarter right: the body's forward is world +X, its right world -Z.
    Level level(PlayerScene(90.0f));
    drive.drive(level);
    level.engine.RunFor(1.0f);
    // Turns the body's direction by 90 degrees: (x, z) becomes (z, -x). Stick left, (-1, 0),
    // becomes (0, 1), so the walker moves along world +Z.
    const Vector3 world(drive.direction.z, 0.0f, -drive.direction.x);
    ExpectNear(level.Feet(), world * level.walker->moveSpeed, 0.02f, drive.name);
  }
}

TEST(FirstPersonWalker, LookTurnsTheBodyAndTiltsOnlyTheCameraWithinEightyDegrees) {
  Level level(PlayerScene(0.0f));
  const float speed = level.walker->lookSpeed;
  level.Hold("Mouse X", 2.0f);
  level.engine.Frames(10);
  level.Hold("Mouse X", 0.0f);
  // Look is added up per frame, not per second: 2 units over 10 frames make 20, times lookSpeed in
  // degrees.
  const float turned = glm::radians(20.0f * speed);
  EXPECT_NEAR(level.walker->yaw(), 20.0f * speed, 1e-3f);
  ExpectNear(level.player->transform.forward(), {std::sin(turned), 0, std::cos(turned)}, 1e-4f,
             "the body's forward after turning right");

  // The captured mouse looks too; up tilts the camera, not the body.
  engine::Input::current().SetAxis("Mouse Y", 1.0f);
  level.engine.Frames(4);
  engine::Input::current().SetAxis("Mouse Y", 0.0f);
  // One more frame with the axis at zero shows that the pitch stays where it is and does not drift
  // or spring back.
  level.engine.Frames(1);
  EXPECT_NEAR(level.walker->pitch(), -4.0f * speed, 1e-3f);
  EXPECT_NEAR(level.eye->transform.forward().y, std::sin(glm::radians(4.0f * speed)), 1e-4f) << "the camera looks up";
  EXPECT_NEAR(level.player->transform.forward().y, 0.0f, 1e-5f) << "the body stays upright";
  EXPECT_NEAR(level.walker->yaw(), 20.0f * speed, 1e-3f);

  // The second pass starts from the first one's limit, so it has to cross the whole range to reach
  // the other.
  for (const float look : {50.0f, -50.0f}) {
    level.Hold("Mouse Y", look);
    level.engine.Frames(3);
    const float limit = fps::FirstPersonWalker::pitchLimit;
    // Pitch is negative when looking up, so a positive look ends at -limit while the camera's
    // forward has a positive y.
    EXPECT_FLOAT_EQ(level.walker->pitch(), look > 0 ? -limit : limit);
    EXPECT_NEAR(level.eye->transform.forward().y, std::copysign(std::sin(glm::radians(limit)), look), 1e-4f);
  }
}

TEST(FirstPersonWalker, AWallStopsItAndItSlidesAlongTheWall) {
  // The wall's near face is at z = 3.
  Level level(PlayerScene(0.0f, "", Box("Wall", {0, 2, 3.5f}, {40, 4, 1})));
  level.Hold("Vertical", 1.0f);
  level.engine.RunFor(2.0f);
  // The feet are at the capsule's axis, so they stop one radius short of the wall's face: at 2.6
  // for a radius of 0.4.
  const float stop = 3.0f - level.walker->radius;
  EXPECT_LE(level.Feet().z, stop);
  EXPECT_GT(level.Feet().z, stop - 0.25f) << "stopped short of the wall";
  EXPECT_NEAR(level.Feet().x, 0.0f, 1e-4f);

  level.Hold("Horizontal", 1.0f);
  level.engine.RunFor(1.0f);
  // Both axes are held, so the input is a diagonal of length one with 1 / √2 of the speed on each
  // side. The wall takes the forward part and the sideways part is not sped up to make up for it:
  // at 5 m/s that is about 3.54 m in the second.
  EXPECT_NEAR(level.Feet().x, level.walker->moveSpeed / std::sqrt(2.0f), 0.1f) << "the sideways part carries on";
  EXPECT_LE(level.Feet().z, stop);
}

TEST(FirstPersonWalker, ObstaclesBlockItUnlessLowEnoughToStepOntoOrHighEnoughToPassUnder) {
  struct Obstacle {
    const char* name;
    Vector3 centre;
    Vector3 size;
    bool blocks;
    float feetAfter;  // height of the feet after a second's walk, when not blocked
  };
  // The pole is only 5 cm wide, so it is found only if the whole width of the body is tested. The
  // beam at head height spans 1.5 to 1.7, below the top of the 1.8 m body, while the overhead one
  // starts at 2.1 and clears it. The kerb's top is 0.2 high and runs from z = 2 to 6, so the
  // walker is still on it after a second.
  const Obstacle obstacles[] = {
      {"a thin pole", {0, 2, 2}, {0.05f, 4, 0.05f}, true, 0},
      {"a crate", {0, 0.5f, 2}, {1, 1, 1}, true, 0},
      {"a beam at head height", {0, 1.6f, 2}, {4, 0.2f, 0.2f}, true, 0},
      {"a kerb", {0, 0.1f, 4}, {4, 0.2f, 4}, false, 0.2f},
      {"a beam overhead", {0, 2.2f, 2}, {4, 0.2f, 0.2f}, false, 0},
  };
  for (const Obstacle& obstacle : obstacles) {
    Level level(PlayerScene(0.0f, "", Box("Obstacle", obstacle.centre, obstacle.size)));
    level.Hold("Vertical", 1.0f);
    level.engine.RunFor(1.0f);
    // The side facing the player, which walks along +Z from the origin.
    const float nearFace = obstacle.centre.z - obstacle.size.z * 0.5f;
    if (obstacle.blocks) {
      // The body's rounded top may lean a few centimetres further in under an edge.
      const float contact = nearFace - level.walker->radius;
      EXPECT_LT(level.Feet().z, contact + 0.05f) << obstacle.name;
      EXPECT_GT(level.Feet().z, contact - 0.25f) << obstacle.name;
    } else {
      ExpectNear(level.Feet(), {0, obstacle.feetAfter, level.walker->moveSpeed}, 0.02f, obstacle.name);
    }
  }
}

TEST(FirstPersonWalker, AWalkerPlacedInsideSomethingWalksOut) {
  // The crate surrounds the starting point, so the walker overlaps it from the first frame.
  // Covering the full distance means that the overlap does not slow it at all.
  Level level(PlayerScene(0.0f, "", Box("Crate", {0, 0.5f, 0}, {1.2f, 1, 1.2f})));
  level.Hold("Vertical", 1.0f);
  level.engine.RunFor(1.0f);
  EXPECT_NEAR(level.Feet().z, level.walker->moveSpeed, 0.02f);
}

TEST(FirstPersonWalker, ItStaysInsideTheLevelBounds) {
  // The two numbers of each bound are X and Z, so forward and left ends at the smallest X and the
  // largest Z.
  Level level(PlayerScene(0.0f, R"(, "boundsMin": [-2, -3], "boundsMax": [4, 3])"));
  Stick(-1, 1)(level);
  level.engine.RunFor(3.0f);
  ExpectNear(level.Feet(), {-2, 0, 3}, 1e-4f, "held in the corner");
  Stick(1, -1)(level);
  // Even on the diagonal, three seconds are more than enough to cross the 6 m on each axis.
  level.engine.RunFor(3.0f);
  ExpectNear(level.Feet(), {4, 0, -3}, 1e-4f, "held in the opposite corner");
}

TEST(FirstPersonWalker, AStoppedClockFreezesWalkingAndLooking) {
  Level level(PlayerScene(0.0f));
  // Frames still run while the clock stands still. Looking counts per frame and not by elapsed
  // time, so it would go on turning if the walker did not check for the stopped clock.
  engine::Time::SetTimeScale(0.0f);
  Stick(0, 1)(level);
  level.Hold("Mouse X", 3.0f);
  level.Hold("Mouse Y", 3.0f);
  level.engine.RunFor(1.0f);
  ExpectNear(level.Feet(), {0, 0, 0}, 1e-6f, "the paused feet");
  EXPECT_EQ(level.walker->yaw(), 0.0f);
  EXPECT_EQ(level.walker->pitch(), 0.0f);

  engine::Time::SetTimeScale(1.0f);
  level.engine.Frames(1);
  EXPECT_GT(level.Feet().z, 0.0f) << "it walks again once the clock runs";
}

TEST(FirstPersonWalker, UnusableFieldsAreReportedAndReplaced) {
  // The capture has to start before the level is built, as the fields are checked while the
  // constructor below builds and wakes the walker.
  engine::LogCapture capture;
  Level level(PlayerScene(0.0f, R"(, "moveSpeed": -3, "radius": 0, "boundsMin": [5, -5], "boundsMax": [-5, 5])"));
  EXPECT_TRUE(capture.Contains("FirstPersonWalker on \"Player\": moveSpeed -3.000000 must be 0 or more; using 5"));
  EXPECT_TRUE(capture.Contains("FirstPersonWalker on \"Player\": radius 0.000000 must be above 0; using 0.4"));
  EXPECT_TRUE(capture.Contains("FirstPersonWalker on \"Player\": boundsMin lies beyond boundsMax on X; swapping them"));
  EXPECT_EQ(level.walker->moveSpeed, 5.0f);
  // Only the X bounds are the wrong way round: 5 and -5 trade places, and Z is left alone.
  EXPECT_EQ(level.walker->boundsMin.x, -5.0f);
}
