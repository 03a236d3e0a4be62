// A thrown grenade's flight: the arc, a bounce off a wall, coming to rest, and the blast when
// its fuse has burnt down.
#include "platform/fps/ThrownGrenade.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "tests/fps/WeaponRange.h"

using engine::Vector3;
using testing_support::BoxEntry;
using testing_support::WeaponRange;

namespace {

// Throws a grenade straight ahead and follows it.
struct Throw {
  // Draws the grenades, throws one and notes where it starts. The first frame lets the scene's
  // components start, and the wait lets the weapon come ready, since the grenade is looked up
  // straight after Fire.
  explicit Throw(const std::string& scene) : range(scene) {
    range.Frames(1);
    range.rack->SelectWeapon(WeaponRange::grenades);
    range.WaitUntilReady();
    range.rack->CurrentUnit()->Fire();
    grenade = range.Find("Grenade(Clone)");
    // Read before another frame runs, so this is the point of release.
    start = grenade->transform.position();
  }
  // Valid only while the grenade exists; once it has blown up, the pointer must not be followed.
  fps::ThrownGrenade& flight() const { return *grenade->GetComponent<fps::ThrownGrenade>(); }

  WeaponRange range;
  engine::GameObject* grenade = nullptr;
  Vector3 start{0.0f};
};

}  // namespace

TEST(ThrownGrenade, FliesAnArcComesToRestAndBlowsUpWhenTheFuseHasBurntDown) {
  // Targets every 4 m along its way, beside it: those the blast reaches are hurt, no others.
  std::string targets;
  // Eight targets stand at z = 4, 8 and so on to 32, 1.5 m to the side so that they do not block
  // the flight.
  for (int z = 4; z <= 32; z += 4) {
    targets += BoxEntry("Target" + std::to_string(z), {1.5f, 0.5f, static_cast<float>(z)}, {0.4f, 1, 0.4f}, 13,
                        R"({"type": "CharacterHealth", "hitPoints": 500})");
  }
  Throw thrown(targets);
  // Taken now because the component is gone after the blast, when the resting height is checked.
  const float radius = thrown.flight().radius;
  float highest = thrown.start.y;
  float elapsed = 0.0f;
  Vector3 last = thrown.start;
  // The loop ends when the grenade disappears, with five seconds as a limit in case it does not.
  // The position is read before each frame runs, so last holds the final place before the blast.
  while (thrown.range.Find("Grenade(Clone)") && elapsed < 5.0f) {
    last = thrown.grenade->transform.position();
    highest = std::max(highest, last.y);
    thrown.range.Frames(1);
    elapsed += testing_support::TestEngine::frame;
  }
  EXPECT_GT(highest, thrown.start.y + 0.5f) << "thrown upwards of the view, it climbs first";
  EXPECT_NEAR(last.y, radius, 0.01f) << "it lay on the ground";
  EXPECT_GT(last.z, 10.0f) << "a throw's length";
  EXPECT_NEAR(elapsed, 3.0f, 0.05f) << "the fuse burns three seconds from the throw";
  int hurt = 0;
  for (int z = 4; z <= 32; z += 4) {
    const float hitPoints = thrown.range.Find("Target" + std::to_string(z))->GetComponent<fps::CharacterHealth>()->hitPoints;
    const float distance = glm::distance(Vector3(1.5f, 0.5f, static_cast<float>(z)), last);
    if (hitPoints < 500.0f) ++hurt;
    // Only targets well out of reach are held to exact health. If the grenade lies at z = 14, the
    // target at 20 is about 6.2 m away and must be unhurt, while the one at 12 is about 2.5 m away
    // and is left to the count below.
    if (distance > 5.5f) {
      EXPECT_EQ(hitPoints, 500.0f) << "target at " << z << " m, " << distance << " m from the blast";
    }
  }
  EXPECT_GE(hurt, 1);
}

TEST(ThrownGrenade, BouncesBackOffAWallAndRollsToAStopOnTheGround) {
  Throw thrown(BoxEntry("Wall", {0, 1.5f, 4}, {6, 3, 0.4f}));
  // Shorter than the three-second fuse, so the grenade still exists when its position is read.
  thrown.range.RunFor(2.5f);
  const Vector3 resting = thrown.grenade->transform.position();
  // The wall is centred at z = 4 and 0.4 thick, so its near face is at 3.8.
  EXPECT_LT(resting.z, 3.8f) << "back on the thrower's side of the wall";
  EXPECT_NEAR(resting.y, thrown.flight().radius, 0.01f) << "lying on the ground";
  EXPECT_TRUE(thrown.flight().resting());
  thrown.range.RunFor(0.5f);
  EXPECT_EQ(thrown.grenade->transform.position(), resting) << "still";
}
