// What a shot reaches and what the hit operation does there: the layer branch's slots in their
// order, the push of a rigid body, the one second ray through a thin cover, bullet holes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/fps/ShotTrace.h"
#include "platform/fps/WeaponRack.h"
#include "platform/fps/WeaponUnit.h"
#include "platform/physics/Rigidbody.h"
#include "tests/fps/WeaponRange.h"

using engine::Vector3;
using fps::WeaponUnit;
using testing_support::BoxEntry;
using testing_support::WeaponRange;

namespace {

struct Hit {
  std::string slot;
  std::string object;
  bool secondRay;
  bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& hit) {
  return out << hit.slot << " " << hit.object << (hit.secondRay ? " (second ray)" : "");
}

// Records every slot of the hit operation.
class HitLog {
 public:
  HitLog() {
    auto& slots = WeaponUnit::hooks();
    slots.npcLayerHit = Recorder("npcLayerHit");
    slots.npcLayerDamaged = Recorder("npcLayerDamaged");
    slots.hitResolved = Recorder("hitResolved");
  }
  std::vector<Hit> hits;

 private:
  decltype(WeaponUnit::Hooks::hitResolved) Recorder(const std::string& slot) {
    return [this, slot](WeaponUnit&, const physics::RaycastHit& hit, const Vector3&, bool secondRay) {
      hits.push_back({slot, hit.gameObject->name, secondRay});
    };
  }
};

// A pistol shot straight ahead from the range's eye.
void Shoot(WeaponRange& range) {
  range.Frames(1);
  range.WaitUntilReady();
  range.rack->CurrentUnit()->Fire();
}

}  // namespace

TEST(WeaponHit, TheLayerBranchRunsTheCharacterLayerSlotsAroundTheDamageAndTheResolvedSlotOnAnyLayer) {
  struct Case {
    int layer;
    std::vector<Hit> expected;
  };
  const Case cases[] = {
      {13, {{"npcLayerHit", "Target", false}, {"npcLayerDamaged", "Target", false}, {"hitResolved", "Target", false}}},
      {0, {{"hitResolved", "Target", false}}},
      {10, {{"hitResolved", "Target", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    WeaponRange range(BoxEntry("Target", {0, 1.6f, 10}, {1, 1, 1}, c.layer));
    HitLog log;
    Shoot(range);
    EXPECT_EQ(log.hits, c.expected);
  }
}

TEST(WeaponHit, AThinCoverLetsOneSecondRayThroughToWhatStandsBehindAThickOneDoesNot) {
  struct Case {
    const char* what;
    float coverDepth;
    std::vector<Hit> expected;
  };
  const Case cases[] = {
      {"a board", 0.05f, {{"hitResolved", "Cover", false}, {"npcLayerHit", "Behind", true},
                          {"npcLayerDamaged", "Behind", true}, {"hitResolved", "Behind", true}}},
      {"a wall", 0.6f, {{"hitResolved", "Cover", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two targets behind: the second ray stops at the first of them.
    WeaponRange range(BoxEntry("Cover", {0, 1.6f, 5}, {2, 2, c.coverDepth}) +
                      BoxEntry("Behind", {0, 1.6f, 8}, {1, 1, 1}, 13) + BoxEntry("Further", {0, 1.6f, 12}, {1, 1, 1}, 13));
    HitLog log;
    Shoot(range);
    EXPECT_EQ(log.hits, c.expected);
  }
}

TEST(WeaponHit, TheShotEndsAtTheRangeAndTracesWithDistancesFromItsOrigin) {
  WeaponRange range(BoxEntry("Board", {0, 1.6f, 5}, {2, 2, 0.05f}) + BoxEntry("Far", {0, 1.6f, 39}, {1, 1, 1}));
  range.Frames(1);
  const Vector3 eye(0, WeaponRange::eyeHeight, 0);
  const fps::ShotPath through = fps::TraceShot(eye, {0, 0, 1}, 40.0f, 0.1f);
  ASSERT_TRUE(through.first && through.second);
  EXPECT_NEAR(through.first->distance, 4.975f, 1e-3f);
  EXPECT_EQ(through.second->gameObject->name, "Far");
  EXPECT_NEAR(through.second->distance, 38.5f, 1e-2f) << "measured from the eye, not from the board";

  EXPECT_FALSE(fps::TraceShot(eye, {0, 0, 1}, 30.0f, 0.1f).second) << "the far target is out of range";
  EXPECT_FALSE(fps::TraceShot(eye, {0, 0, 1}, 40.0f, 0.0f).second) << "no penetration, no second ray";
  EXPECT_FALSE(fps::TraceShot(eye, {0, 0, 1}, 4.0f, 0.1f).first);
}

TEST(WeaponHit, AShotPushesADynamicBodyAlongTheShotAndLeavesHolesOnlyInWhatStaysPut) {
  WeaponRange range(BoxEntry("Crate", {0, 1.6f, 6}, {0.5f, 0.5f, 0.5f}, 0,
                             R"({"type": "Rigidbody", "mass": 2, "useGravity": false})") +
                    BoxEntry("Wall", {0, 1.6f, 14}, {4, 4, 0.5f}));
  Shoot(range);
  range.Frames(2);
  const auto* crate = range.Find("Crate")->GetComponent<physics::Rigidbody>();
  const float push = range.Unit(WeaponRange::pistol).hitForce / crate->mass;
  EXPECT_NEAR(crate->velocity().z, push, 0.05f * push);
  EXPECT_EQ(range.Find("Bullet Holes"), nullptr) << "a hole would float beside a body that moves";

  // With the crate gone, the next shot marks the wall.
  engine::Destroy(range.Find("Crate"));
  range.RunFor(1.0f);
  range.rack->CurrentUnit()->Fire();
  engine::GameObject* holes = range.Find("Bullet Holes");
  ASSERT_NE(holes, nullptr);
  ASSERT_EQ(holes->children().size(), 1u);
  const Vector3 hole = holes->children().front()->transform.position();
  EXPECT_NEAR(hole.z, 13.75f, 0.01f) << "on the wall's face";
  EXPECT_NEAR(hole.y, WeaponRange::eyeHeight, 1e-3f);
}
