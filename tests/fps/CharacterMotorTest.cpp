// The player's body on small courses: flat ground, kerbs and walls, stairs, ramps, a low ceiling,
// loose bodies and water, driven through the input record as the stick and the keys feed it.
#include "platform/fps/CharacterMotor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/fps/EngineInputSource.h"
#include "platform/fps/LookState.h"
#include "platform/fps/PlayerVitals.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touch/OnScreenControls.h"
#include "tests/fps/FpsScene.h"
#include "tests/support/EmptyHooks.h"

using engine::Vector3;
using fps::CharacterMotor;
using fps_testing::Triple;

namespace {

// Gives one scene object as JSON with a leading comma, so it can only follow another object in the
// list. `more` lands inside the components array and needs a leading comma of its own. The pitch
// is in degrees about X.
std::string Box(const std::string& name, const Vector3& centre, const Vector3& size, float pitch = 0.0f,
                const std::string& more = "") {
  return R"(, {"name": ")" + name + R"(", "transform": {"position": )" + Triple(centre.x, centre.y, centre.z) +
         R"(, "rotation": )" + Triple(pitch, 0, 0) + R"(}, "components": [{"type": "BoxCollider", "size": )" +
         Triple(size.x, size.y, size.z) + "}" + more + "]}";
}

// A block `height` tall across the way, its near face at z = 2.
std::string Block(float height) { return Box("Block", {0, height / 2, 12}, {6, height, 20}); }

// A ramp rising along +Z at `degrees`, its foot on the ground at z = 1.
std::string Ramp(float degrees) {
  // The box is placed by its top face: go half the length up the slope from the foot at z = 1,
  // then half the thickness back along the face's normal. At 30 degrees the centre is at y = 2 -
  // 0.17 = 1.83 and z = 1 + 3.46 + 0.1 = 4.56.
  const float a = glm::radians(degrees), length = 8.0f, thick = 0.4f;
  const Vector3 centre(0, 0.5f * length * std::sin(a) - 0.5f * thick * std::cos(a),
                       1.0f + 0.5f * length * std::cos(a) + 0.5f * thick * std::sin(a));
  // A negative pitch about X lifts the +Z end.
  return Box("Ramp", centre, {6, thick, length}, -degrees);
}

// The player standing at the origin facing +Z on wide ground, and `extra` objects.
class Course {
 public:
  // Both strings are pasted into the JSON as they are: `extra` after the player in the object
  // list, `motorFields` inside the CharacterMotor entry, so each has to begin with a comma unless
  // empty.
  explicit Course(const std::string& extra = "", const std::string& motorFields = "")
      : scene(R"({"objects": [
          {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
          {"name": "Player", "tag": "Player", "layer": 8, "components": [
             {"type": "EngineInputSource"},
             {"type": "CharacterMotor")" + motorFields + R"(},
             {"type": "PlayerVitals"},
             {"type": "CapsuleCollider"},
             {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
           "children": [{"name": "ViewPivot", "transform": {"position": [0, 1.6, 0]},
                         "components": [{"type": "FrameworkLook"}]}]})" +
              extra + "]}") {
    // One frame is run here, so each test begins with a scene that has already been through an
    // update.
    scene.engine.Frames(1);
  }

  CharacterMotor& motor() { return *scene.Get<CharacterMotor>("Player"); }
  Vector3 Feet() { return scene.Find("Player")->transform.position(); }
  // Both axes are set on each call and stay held until the next one, so Stick(0, 0) is how a test
  // lets go.
  void Stick(float x, float y) {
    touch::OnScreenControls::current().HoldAxis("Horizontal", x);
    touch::OnScreenControls::current().HoldAxis("Vertical", y);
  }
  void Button(const std::string& name, bool held) { engine::Input::current().SetButton(name, held); }
  void Run(float seconds) { scene.engine.RunFor(seconds); }

  // Declared before the scene, so it is constructed first and destroyed last.
  testing_support::EmptyHooks<fps::PlayerVitals> none;
  fps_testing::FpsScene scene;
};

}  // namespace

TEST(CharacterMotor, StandsStillOnTheGroundAndComesToRestWhereItIsPut) {
  Course course;
  // Ten seconds give even a tiny drift per frame time to add up beyond the 2 cm allowed.
  course.Run(10.0f);
  EXPECT_TRUE(course.motor().grounded());
  EXPECT_LT(glm::length(course.Feet()), 0.02f) << "no drift, no sinking";

  course.motor().Teleport({3, 2, 0});
  // No frame has run since the move, so Teleport itself must drop the old ground contact.
  EXPECT_FALSE(course.motor().grounded());
  course.Run(1.0f);
  EXPECT_TRUE(course.motor().grounded());
  EXPECT_NEAR(course.Feet().y, 0.0f, 0.02f) << "fell onto the ground";
}

TEST(CharacterMotor, StandingStillItFollowsTheGroundWhenTheGroundMovesOrGoes) {
  // The body stands still on a moving slab 0.5 m thick over the ground.
  const struct {
    const char* what;
    float slabTop;  // where the slab's top goes; NaN: the slab is switched off
    float feet;
  } cases[] = {
      {"lowered 0.3 m: down with it", 0.2f, 0.2f},
      {"raised 0.05 m (into the body): up onto it", 0.55f, 0.55f},
      {"switched off: down onto the ground", std::nanf(""), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Course course(Box("Slab", {0, 0.25f, 0}, {4, 0.5f, 4}, 0,
                      R"(, {"type": "Rigidbody", "isKinematic": true, "useGravity": false})"));
    // The player starts at the origin, inside the slab, so it is put 0.1 m above the top and left
    // to settle.
    course.motor().Teleport({0, 0.6f, 0});
    course.Run(0.5f);
    ASSERT_NEAR(course.Feet().y, 0.5f, 0.02f) << "on the slab";
    engine::GameObject* slab = course.scene.Find("Slab");
    // NaN never equals anything, itself included, so the switched-off case has to be recognised
    // with isnan.
    if (std::isnan(c.slabTop)) {
      slab->SetActive(false);
    } else {
      // The position is the slab's centre, half its 0.5 m thickness below the top: a top at 0.2
      // puts the centre at -0.05.
      slab->transform.SetPosition({0, c.slabTop - 0.25f, 0});
    }
    course.Run(0.5f);
    EXPECT_TRUE(course.motor().grounded());
    EXPECT_NEAR(course.Feet().y, c.feet, 0.02f);
  }
}

TEST(CharacterMotor, RunsForwardWalksOtherwise) {
  // The half-stick pace is rescaled so that it starts from zero at the edge of the dead zone: (0.5
  // - 0.15) / (1 - 0.15) = 0.41 of the running speed, about 2.3 m/s.
  const struct {
    const char* name;
    float x, y;
    const char* button;
    Vector3 velocity;
  } cases[] = {
      {"stick forward runs", 0, 1, nullptr, {0, 0, 5.6f}},
      {"half stick (past the dead zone), part pace", 0, 0.5f, nullptr, {0, 0, 5.6f * 0.35f / 0.85f}},
      {"strafing walks", 1, 0, nullptr, {3.2f, 0, 0}},
      {"backing off walks", 0, -1, nullptr, {0, 0, -3.2f}},
      {"\"Walk\" held walks", 0, 1, "Walk", {0, 0, 3.2f}},
      {"crouched", 0, 1, "Crouch", {0, 0, 1.7f}},
  };
  for (const auto& c : cases) {
    Course course;
    course.Stick(c.x, c.y);
    if (c.button) course.Button(c.button, true);
    course.Run(1.0f);
    const Vector3 v = course.motor().velocity();
    // The whole vector is compared, so unwanted sideways or vertical movement fails a case just as
    // a wrong pace does.
    EXPECT_LT(glm::distance(v, c.velocity), 0.05f) << c.name << ": (" << v.x << ", " << v.y << ", " << v.z << ")";
  }
}

TEST(CharacterMotor, StepsOntoKerbsAndStairsButNotOntoWalls) {
  const struct {
    float height;
    // The two middle heights bracket the step limit: it has to lie between 0.38 and 0.55 m.
    bool over;
  } cases[] = {{0.15f, true}, {0.38f, true}, {0.55f, false}, {1.0f, false}};
  for (const auto& c : cases) {
    Course course(Block(c.height));
    course.Stick(0, 1);
    course.Run(1.5f);
    if (c.over) {
      // The block's face is at z = 2, and running for 1.5 s covers up to 8.4 m, so 3.0 is only
      // reached by getting over.
      EXPECT_GT(course.Feet().z, 3.0f) << c.height << " m: walked on over it";
      EXPECT_NEAR(course.Feet().y, c.height, 0.03f) << c.height << " m: standing on top";
      EXPECT_TRUE(course.motor().grounded());
    } else {
      // The body's centre stops its radius of 0.4 m short of the face, at z = 1.6.
      EXPECT_NEAR(course.Feet().z, 2.0f - 0.4f, 0.03f) << c.height << " m: stopped at its face";
      EXPECT_NEAR(course.Feet().y, 0.0f, 0.03f) << c.height << " m";
    }
  }

  std::string stairs;
  // Each box is 20 m deep, so only its front edge shows as a step. Box i has its top at 0.2 * (i +
  // 1) and its face at 2.15 + 0.3 * i: the first is 0.2 m high at z = 2.15, the sixth 1.2 m high
  // at z = 3.65.
  for (int i = 0; i < 6; ++i) stairs += Box("Step", {0, 0.1f + 0.2f * i, 2.15f + 0.3f * i + 10.0f}, {3, 0.2f, 20});
  Course course(stairs);
  course.Stick(0, 1);
  course.Run(1.5f);
  EXPECT_NEAR(course.Feet().y, 1.2f, 0.03f) << "up six steps of 0.2 m";
  course.Stick(0, -1);
  // Backing off is slower, 3.2 m/s against 5.6, so the way back gets twice the time: up to 9.6 m
  // for the 8.4 m at most run forward.
  course.Run(3.0f);
  EXPECT_NEAR(course.Feet().y, 0.0f, 0.03f) << "and down again";
  EXPECT_TRUE(course.motor().grounded());
}

TEST(CharacterMotor, WalksUpSlopesUpToTheLimitAndSlidesOffSteeperOnes) {
  {
    Course course(Ramp(30.0f));
    course.Stick(0, 1);
    course.Run(1.5f);
    EXPECT_GT(course.Feet().y, 1.5f) << "up a 30 degree ramp";
    course.Stick(0, 0);
    // The first two seconds let the body come to a halt, so that the next two measure sliding
    // alone.
    course.Run(2.0f);
    const Vector3 rest = course.Feet();
    course.Run(2.0f);
    EXPECT_LT(glm::distance(course.Feet(), rest), 0.01f) << "stands on it without sliding";
  }
  {
    Course course(Ramp(44.0f));
    course.Stick(0, 1);
    course.Run(1.5f);
    EXPECT_GT(course.Feet().y, 1.5f) << "up a 44 degree ramp";
  }
  {
    // Together with the 44 degree ramp this brackets the slope limit. The small height allowed
    // leaves room for a brief push onto the foot before sliding back.
    Course course(Ramp(55.0f));
    course.Stick(0, 1);
    course.Run(3.0f);
    EXPECT_LT(course.Feet().y, 0.35f) << "not up a 55 degree ramp";
    EXPECT_LT(course.Feet().z, 1.6f);
  }
}

TEST(CharacterMotor, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Course course(Box("Wall", {0, 1.5f, 3}, {20, 3, 1}));
  // Equal parts of the square root of a half make a stick vector of length 1, a full push at 45
  // degrees.
  course.Stick(std::sqrt(0.5f), std::sqrt(0.5f));
  course.Run(2.0f);
  // The wall is 1 m thick around z = 3, so its near face is at 2.5 and the body's centre stops at
  // 2.1.
  EXPECT_NEAR(course.Feet().z, 2.5f - 0.4f, 0.03f) << "against the wall";
  EXPECT_GT(course.Feet().x, 3.0f) << "and along it";
}

TEST(CharacterMotor, JumpsToItsHeightAndLandsOnce) {
  Course course;
  // The button is never released in this test, so a second jump after landing would show up as a
  // second landing.
  course.scene.Find("Player")->GetComponent<fps::EngineInputSource>()->Jump(true);
  float highest = 0.0f;
  int landings = 0;
  for (int frame = 0; frame < 90; ++frame) {
    course.scene.engine.Frames(1);
    highest = std::max(highest, course.Feet().y);
    // This counts frames that report a landing speed, so a total of one also means the speed is
    // reported for a single frame.
    if (course.motor().landingSpeed() > 0.0f) ++landings;
  }
  EXPECT_NEAR(highest, 1.1f, 0.05f);
  EXPECT_EQ(landings, 1) << "the button held down jumps once";
  EXPECT_TRUE(course.motor().grounded());
}

TEST(CharacterMotor, CrouchesUnderALowCeilingAndStandsWhenThereIsRoom) {
  // A roof 1.4 m over the ground from z = 2 to z = 6.
  Course course(Box("Roof", {0, 1.6f, 4}, {6, 0.4f, 4}));
  course.Stick(0, 1);
  course.Run(1.0f);
  EXPECT_LT(course.Feet().z, 2.0f) << "standing, the body does not fit under";
  course.Button("Crouch", true);
  // Crouched, the body moves at 1.7 m/s, about 2.5 m in this time, which leaves it under the roof
  // rather than out on the far side.
  course.Run(1.5f);
  EXPECT_GT(course.Feet().z, 3.0f) << "crouched, it does";
  EXPECT_LT(course.motor().currentHeight(), 1.4f);
  course.Stick(0, 0);
  course.Button("Crouch", false);
  course.Run(1.0f);
  // Letting go of the button is only a wish to stand: the body is 1.8 m tall upright and the roof
  // is at 1.4 m, so it stays down.
  EXPECT_TRUE(course.motor().crouching()) << "no room to stand up";
  course.Stick(0, 1);
  // Still crouched and slow, it covers about 5 m, enough to pass the roof's end at z = 6 and rise
  // without another key press.
  course.Run(3.0f);
  EXPECT_FALSE(course.motor().crouching()) << "out from under, it stands";
  EXPECT_FLOAT_EQ(course.motor().currentHeight(), 1.8f);
}

TEST(CharacterMotor, LooseBodiesNeitherShoveItNorStopItCold) {
  // The crate rests on the ground with its near face at z = 1.6. The extra component gives it a
  // mass, so it can be pushed.
  const std::string crate = Box("Crate", {0, 0.4f, 2.0f}, {0.8f, 0.8f, 0.8f}, 0,
                                R"(, {"type": "Rigidbody", "mass": 10})");
  Course course(crate);
  // A crate hurled at the body does not move it.
  auto* body = course.scene.Find("Crate")->GetComponent<physics::Rigidbody>();
  // Toward the player, who stands at the origin with the stick untouched, so any movement would
  // come from the crate.
  body->SetVelocity({0, 0, -8});
  course.Run(1.0f);
  EXPECT_LT(glm::length(course.Feet()), 0.02f);
  // Walking into it shoves it along.
  const float before = course.scene.Find("Crate")->transform.position().z;
  course.Stick(0, 1);
  course.Run(2.0f);
  EXPECT_GT(course.scene.Find("Crate")->transform.position().z, before + 1.0f);
}

TEST(CharacterMotor, SwimsInDeepWaterAndWalksInShallowWater) {
  // Water 3 m deep over the ground from z = 0 to z = 20, its surface at y = 3, with a shallow
  // shelf 0.8 m under the surface up to z = 4.
  const std::string pool = Box("Shelf", {0, 1.1f, 2}, {6, 2.2f, 4}) +
                           R"(, {"name": "Water", "layer": 2, "transform": {"position": [0, 1.5, 10]},
                                 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 3, 20]},
                                                {"type": "WaterVolume"}]})";
  Course course(pool);
  // The shelf's top is at y = 2.2 and the surface at 3, which gives the 0.8 m of water to stand
  // in.
  course.motor().Teleport({0, 2.2f, 1});
  course.Run(0.5f);
  EXPECT_FALSE(course.motor().swimming()) << "0.8 m deep: wading";
  EXPECT_TRUE(course.motor().grounded());

  course.Stick(0, 1);
  // This carries the body past the shelf's end at z = 4 into deep water; the stick is then
  // released so that it can float up undisturbed.
  course.Run(1.5f);
  course.Stick(0, 0);
  course.Run(3.0f);
  EXPECT_TRUE(course.motor().swimming());
  // Feet and eye height may both change with the body's posture, so only their sum can be compared
  // with the surface.
  const float eye = course.Feet().y + course.motor().currentEyeHeight();
  EXPECT_GT(eye, 3.05f) << "floating with the eyes over the surface";
  EXPECT_LT(eye, 3.3f);

  // In deep water the crouch button takes the body down, here until the eyes are more than half a
  // metre under the surface at y = 3.
  course.Button("Crouch", true);
  course.Run(1.0f);
  EXPECT_LT(course.Feet().y + course.motor().currentEyeHeight(), 2.5f) << "diving";
  course.Button("Crouch", false);
  course.Run(4.0f);
  EXPECT_GT(course.Feet().y + course.motor().currentEyeHeight(), 3.0f) << "up again";
}

TEST(CharacterMotor, ClimbsALedgeFromItsVolumeOnlyFacingItPushingOnAndWithTheVolumeOn) {
  // A 1.8 m ledge too high to jump onto, its face at z = 2; the climbing volume before it.
  const auto ledge = [](bool volumeOn) {
    return Block(1.8f) + R"(, {"id": "top", "name": "Top", "transform": {"position": [0, 1.8, 2.7]}},
        {"name": "ClimbVolume", "transform": {"position": [0, 1, 1.4]}, "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 1.2], "enabled": )" +
           std::string(volumeOn ? "true" : "false") + R"(},
          {"type": "LedgeClimb", "top": "top", "climbSeconds": 0.8}]})";
  };
  struct Case {
    const char* what;
    bool volumeOn;
    float turn;  // degrees the view is turned from the ledge
    float push;
    bool climbs;
  };
  for (const Case& c : {Case{"facing it, pushing on", true, 0, 1, true},
                        Case{"at an angle within the limit", true, 40, 1, true},
                        Case{"turned away", true, 120, 1, false},
                        Case{"standing still", true, 0, 0, false},
                        Case{"the volume switched off", false, 0, 1, false}}) {
    SCOPED_TRACE(c.what);
    Course course(ledge(c.volumeOn));
    // Turning the view also turns what "forward" on the stick means, so at 120 degrees the same
    // push leads away from the ledge.
    course.scene.Find("Player/ViewPivot")->GetComponent<fps::LookState>()->rotationX = c.turn;
    course.Stick(0, c.push);
    // Running reaches the volume in well under 0.2 s and the climb takes 0.8 s, so after 0.4 s it
    // should be under way. The further 1.2 s see it finished.
    course.Run(0.4f);
    EXPECT_EQ(course.motor().climbing(), c.climbs);
    course.Run(1.2f);
    // Released so that the body comes to rest on top instead of running on, and its final place
    // can be checked.
    course.Stick(0, 0);
    course.Run(0.5f);
    if (c.climbs) {
      EXPECT_NEAR(course.Feet().y, 1.8f, 0.02f);
      EXPECT_GT(course.Feet().z, 2.4f);
      EXPECT_TRUE(course.motor().grounded());
    } else {
      // Without a climb the body must still be on the ground and short of the face, so neither a
      // jump nor a step has carried it up.
      EXPECT_LT(course.Feet().y, 0.05f);
      EXPECT_LT(course.Feet().z, 2.0f);
    }
  }
}
