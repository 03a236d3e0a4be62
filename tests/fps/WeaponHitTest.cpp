// What a shot reaches and what the hit operation does there: the layer branch's slots in their
// order, the push of a rigid body, the one second ray through a thin cover, bullet holes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/Image.h"
#include "platform/fps/CharacterHealth.h"
#include "platform/fps/ExplosiveProp.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/Reticle.h"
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

// One call of a hit slot, flattened to plain values so that a test can compare a whole sequence of
// calls, order included, with a single EXPECT_EQ. The object's name is copied, so a record stays
// readable whatever later happens to the object.
struct Hit {
  std::string slot;
  std::string object;
  bool secondRay;
  bool operator==(const Hit&) const = default;
};

// Lets a failed comparison print readable entries. It sits in the same namespace as Hit because
// the test framework finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Hit& hit) {
  return out << hit.slot << " " << hit.object << (hit.secondRay ? " (second ray)" : "");
}

// Records every slot of the hit operation.
class HitLog {
 public:
  // The slots are shared by all weapons, and a range starts with them empty, so build the log
  // after the range and before the first shot. The recorders keep a pointer to this log, which
  // must stay in place and alive while shots are fired.
  HitLog() {
    auto& slots = WeaponUnit::hooks();
    slots.npcLayerHit = Recorder("npcLayerHit");
    slots.npcLayerDamaged = Recorder("npcLayerDamaged");
    slots.hitResolved = Recorder("hitResolved");
  }
  std::vector<Hit> hits;

 private:
  // The slot name is captured by value because the lambda outlives the parameter. The return type
  // is borrowed from hitResolved, so this works only while the three slots take the same
  // arguments.
  decltype(WeaponUnit::Hooks::hitResolved) Recorder(const std::string& slot) {
    return [this, slot](WeaponUnit&, const physics::RaycastHit& hit, const Vector3&, bool secondRay) {
      hits.push_back({slot, hit.gameObject->name, secondRay});
    };
  }
};

// A soldier standing at `z` on the character layer: head and torso colliders with their
// multipliers, 100 hit points.
std::string Soldier(const std::string& name, float z) {
  const std::string at = std::to_string(z);
  // The root stands at ground level, so the head spans heights 1.45 to 1.75 and the torso 0.75 to
  // 1.45. A level shot from the eye at 1.6 therefore strikes the head and passes over the torso.
  return R"(, {"name": ")" + name + R"(", "layer": 13, "transform": {"position": [0, 0, )" + at + R"(]},
     "components": [{"type": "CharacterHealth", "hitPoints": 100}],
     "children": [
       {"name": "Head", "tag": "Head", "layer": 13, "transform": {"position": [0, 1.6, 0]},
        "components": [{"type": "SphereCollider", "radius": 0.15}, {"type": "BodyPart", "damageMultiplier": 2.5}]},
       {"name": "Torso", "tag": "Flesh", "layer": 13,
        "components": [{"type": "BoxCollider", "center": [0, 1.1, 0], "size": [0.5, 0.7, 0.3]},
                       {"type": "BodyPart", "damageMultiplier": 1}]}]})";
}

float HitPoints(WeaponRange& range, const std::string& name) {
  return range.Find(name)->GetComponent<fps::CharacterHealth>()->hitPoints;
}

// A pistol shot straight ahead from the range's eye.
void Shoot(WeaponRange& range) {
  // The first frame starts the rack and draws the pistol; firing before the draw is over would be
  // refused. The hit slots run inside Fire, so callers can check their log straight away.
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
    // Each case gets a new range, so no hits or hook slots carry over from the layer before.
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
  // The cover is on layer 0 and logs one entry, while what stands behind is on layer 13 and logs
  // three. All entries of the first ray come before those of the second.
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
  // The last two arguments are the range, 40, and the penetration depth, 0.1, which is more than
  // the board's 0.05.
  const fps::ShotPath through = fps::TraceShot(eye, {0, 0, 1}, 40.0f, 0.1f);
  ASSERT_TRUE(through.first && through.second);
  // The board's near face: 5 minus half its depth, 0.025.
  EXPECT_NEAR(through.first->distance, 4.975f, 1e-3f);
  EXPECT_EQ(through.second->gameObject->name, "Far");
  // The far box's near face is at 39 - 0.5 = 38.5. Counted from the back of the board, at 5.025,
  // it would be only 33.475.
  EXPECT_NEAR(through.second->distance, 38.5f, 1e-2f) << "measured from the eye, not from the board";

  EXPECT_FALSE(fps::TraceShot(eye, {0, 0, 1}, 30.0f, 0.1f).second) << "the far target is out of range";
  EXPECT_FALSE(fps::TraceShot(eye, {0, 0, 1}, 40.0f, 0.0f).second) << "no penetration, no second ray";
  // The range of 4 ends before the board's face at 4.975, so even the first ray finds nothing.
  EXPECT_FALSE(fps::TraceShot(eye, {0, 0, 1}, 4.0f, 0.1f).first);
}

TEST(WeaponHit, AShotPushesADynamicBodyAlongTheShotAndLeavesHolesOnlyInWhatStaysPut) {
  WeaponRange range(BoxEntry("Crate", {0, 1.6f, 6}, {0.5f, 0.5f, 0.5f}, 0,
                             R"({"type": "Rigidbody", "mass": 2, "useGravity": false})") +
                    BoxEntry("Wall", {0, 1.6f, 14}, {4, 4, 0.5f}));
  Shoot(range);
  range.Frames(2);
  const auto* crate = range.Find("Crate")->GetComponent<physics::Rigidbody>();
  // The shot acts as an impulse: the speed gained is force divided by mass, here half the force
  // for a mass of 2. Gravity is off, so the crate stays in the line of fire.
  const float push = range.Unit(WeaponRange::pistol).hitForce / crate->mass;
  EXPECT_NEAR(crate->velocity().z, push, 0.05f * push);
  EXPECT_EQ(range.Find("Bullet Holes"), nullptr) << "a hole would float beside a body that moves";

  // With the crate gone, the next shot marks the wall.
  engine::Destroy(range.Find("Crate"));
  // Gives the pistol time to get ready again, since a shot fired too soon would be refused.
  range.RunFor(1.0f);
  range.rack->CurrentUnit()->Fire();
  engine::GameObject* holes = range.Find("Bullet Holes");
  ASSERT_NE(holes, nullptr);
  // Exactly one hole also shows that the earlier shot at the crate left none.
  ASSERT_EQ(holes->children().size(), 1u);
  const Vector3 hole = holes->children().front()->transform.position();
  // The wall's near face is at 14 - 0.25 = 13.75.
  EXPECT_NEAR(hole.z, 13.75f, 0.01f) << "on the wall's face";
  EXPECT_NEAR(hole.y, WeaponRange::eyeHeight, 1e-3f);
}

TEST(WeaponHit, AHeadShotStrikesTheHeadPartAndTheResolvedSlotSeesItsTagBeforeTheEffects) {
  // The crosshair, so the hit marker can show.
  WeaponRange range(Soldier("Soldier", 10) + R"(, {"name": "Crosshair", "components": [
      {"type": "Image", "sprite": "crosshair"}, {"type": "Reticle", "hitMarker": "marker"}],
      "children": [{"id": "marker", "name": "HitMarker", "active": false, "components": [{"type": "Image"}]}]})");
  // A double of the game's head-shot rule: a first ray on a head deals 1000 and re-tags it.
  std::vector<std::string> seen;
  WeaponUnit::hooks().hitResolved = [&](WeaponUnit& weapon, const physics::RaycastHit& hit, const Vector3& direction,
                                        bool secondRay) {
    // The ray strikes the Head child, while the health component sits on the soldier's root, hence
    // the search up through the parents.
    const auto* health = hit.gameObject->GetComponentInParent<fps::CharacterHealth>();
    seen.push_back(hit.gameObject->name + " tagged " + hit.gameObject->tag + ", " +
                   std::to_string(static_cast<int>(health->hitPoints)) + " left");
    // Re-tagging below also means that a later hit on the same head no longer passes this check.
    if (secondRay || !hit.gameObject->CompareTag("Head")) return;
    hit.gameObject->tag = "Untagged";
    hit.gameObject->GetComponentInParent<fps::CharacterHealth>()->ApplyDamage(1000, direction, {}, &weapon.transform(),
                                                                            true, false);
  };
  range.Frames(1);
  range.WaitUntilReady();
  fps::CharacterHealth* soldier = range.Find("Soldier")->GetComponent<fps::CharacterHealth>();
  range.rack->CurrentUnit()->Fire();
  // The head took the pistol's 20 times 2.5 before the slot.
  EXPECT_EQ(seen, std::vector<std::string>{"Head tagged Head, 50 left"});
  EXPECT_TRUE(soldier->dead());
  range.Frames(1);
  auto* marker = range.Find("Crosshair/HitMarker");
  ASSERT_TRUE(marker->activeSelf()) << "the hit marker shows";
  const auto* reticle = range.Find("Crosshair")->GetComponent<fps::Reticle>();
  // The soldier still had 50 points when the slot began and died inside it, so the kill colour
  // shows that the marker is chosen after the slot has run.
  EXPECT_EQ(marker->GetComponent<engine::Image>()->color.r, reticle->killColor.r) << "in the kill colour";
}

TEST(WeaponHit, AShotIntoTheFallenBleedsButShowsNoHitMarker) {
  WeaponRange range(R"(, {"name": "Fallen", "layer": 10, "transform": {"position": [0, 1.6, 6]},
      "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.3]}, {"type": "Rigidbody", "useGravity": false}]},
      {"name": "Crosshair", "components": [
      {"type": "Image", "sprite": "crosshair"}, {"type": "Reticle", "hitMarker": "marker"}],
      "children": [{"id": "marker", "name": "HitMarker", "active": false, "components": [{"type": "Image"}]}]})");
  // This body has no tag and no CharacterHealth, yet must count as flesh.
  EXPECT_EQ(fps::SurfaceOf(*range.Find("Fallen")), fps::Surface::Flesh);
  Shoot(range);
  range.Frames(1);
  EXPECT_FALSE(range.Find("Crosshair/HitMarker")->activeSelf());
  EXPECT_EQ(range.Find("Bullet Holes"), nullptr);
}

TEST(WeaponHit, ABodyShotLosesDamagePastHalfTheRangeAndThroughACover) {
  struct Case {
    const char* what;
    float z;         // of the soldier
    bool behindBoard;
    float damage;    // pistol: 20, range 40
  };
  // Past half the range, 20, damage falls: at 30 a quarter is lost, 20 to 15. The board case stays
  // at 8, well inside that half, so its drop to 10 comes from the cover alone.
  const Case cases[] = {
      {"close", 5, false, 20},
      {"at half the range", 20, false, 20},
      {"three quarters out", 30, false, 15},
      {"through a board", 8, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The torso's face is 0.15 m before the soldier's middle; aimed at the torso, below the head.
    std::string scene = Soldier("Soldier", c.z + 0.15f);
    if (c.behindBoard) scene += BoxEntry("Board", {0, 1.6f, 5}, {2, 2, 0.03f});
    WeaponRange range(scene);
    range.Frames(1);
    // At the normal eye height the shot would strike the head, whose 2.5 multiplier would distort
    // the figures. The torso's is 1, and the board, reaching down to 0.6, still covers this lower
    // line.
    range.Find("Main Camera")->transform.SetPosition({0, 1.1f, 0});
    range.WaitUntilReady();
    range.rack->CurrentUnit()->Fire();
    EXPECT_NEAR(HitPoints(range, "Soldier"), 100.0f - c.damage, 0.1f);
  }
}

TEST(WeaponHit, AShotIntoABarrelLowersItsHitPoints) {
  // The barrel spans heights 0.75 to 1.65, so the level shot at 1.6 strikes just below its top
  // edge. One pistol hit takes 20 of the 50 points.
  WeaponRange range(R"(, {"name": "Barrel", "transform": {"position": [0, 1.2, 8]},
      "components": [{"type": "BoxCollider", "size": [0.6, 0.9, 0.6]}, {"type": "ExplosiveProp", "hitPoints": 50}]})");
  Shoot(range);
  EXPECT_NEAR(range.Find("Barrel")->GetComponent<fps::ExplosiveProp>()->hitPoints, 30.0f, 1e-3f);
}
