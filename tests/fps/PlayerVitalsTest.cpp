// The player's hit points, damage, healing and death, with the hook slots emptied or filled by
// recording doubles that report what the game's level manager would be told.
#include "platform/fps/PlayerVitals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/fps/CameraShake.h"
#include "platform/fps/DamageFlash.h"
#include "platform/fps/LeanColliderDamage.h"
#include "tests/fps/FpsScene.h"
#include "tests/support/EmptyHooks.h"

using engine::Vector3;
using fps::DamageFlash;
using fps::PlayerVitals;
using fps_testing::FpsScene;

namespace {

// A player with 100 of 100 hit points facing +Z, the main camera at his eyes, a canvas with the
// crosshair template and the damage flash's four edges.
const std::string playerScene = R"({"objects": [
  {"id": "player", "name": "Player", "tag": "Player", "layer": 8,
   "components": [{"type": "PlayerVitals", "hitPoints": 100, "maximumHitPoints": 100,
                   "crosshairTemplate": "crosshair", "healthText": "health", "damageFlash": "flash"},
                  {"type": "LeanColliderDamage"}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
   "components": [{"type": "Camera"}]},
  {"name": "Attackers", "children": [
    {"id": "ahead", "name": "Ahead", "transform": {"position": [0, 1.6, 10]}},
    {"id": "behind", "name": "Behind", "transform": {"position": [0, 1.6, -10]}},
    {"id": "rightSide", "name": "Right", "transform": {"position": [10, 1.6, 0]}}
  ]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "crosshair", "name": "Crosshair", "active": false,
     "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "crosshair"}]},
    {"id": "health", "name": "Health", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"id": "flash", "name": "DamageFlash", "components": [{"type": "DamageFlash", "left": "l", "right": "r", "top": "t", "bottom": "b"}],
     "children": [
       {"id": "l", "name": "Left", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#FF000080"}]},
       {"id": "r", "name": "Right", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#FF000080"}]},
       {"id": "t", "name": "Top", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#FF000080"}]},
       {"id": "b", "name": "Bottom", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#FF000080"}]}
     ]}
  ]}
]})";

// Stands in for the game: the start bonus of 50, and each report as the level manager receives
// it (hit points truncated towards zero).
class RecordingGame {
 public:
  // Fills four of the player's hook slots. The slots come from a static call and so are shared by
  // the players in the process, and three of the lambdas hold this object's address, so it has to
  // outlive the scene whose player reports to it. The start bonus takes the scene's player from
  // 100 to 150, the figure the tests below count from.
  RecordingGame() {
    auto& slots = PlayerVitals::hooks();
    slots.started = [](PlayerVitals& vitals) { vitals.hitPoints += 50.0f; };
    slots.damaged = [this](PlayerVitals& vitals) { Note("damage", vitals); };
    slots.healed = [this](PlayerVitals& vitals) { Note("heal", vitals); };
    slots.died = [this](PlayerVitals&) { reports.push_back("died"); };
  }

  std::vector<std::string> reports;

 private:
  void Note(const std::string& what, const PlayerVitals& vitals) {
    // The cast drops the fraction towards zero on both sides of it: 137.3 is noted as 137, and
    // -3.5 as -3, not -4.
    reports.push_back(what + " " + std::to_string(static_cast<int>(vitals.hitPoints)));
  }

  // As a member it is built before the constructor's body runs, so the slots are emptied first and
  // filled afterwards.
  testing_support::EmptyHooks<PlayerVitals> none;
};

// One player with the recording game attached. No frame has run when a test begins, so each test
// chooses what to set before the player starts.
class PlayerVitalsTest : public ::testing::Test {
 protected:
  PlayerVitalsTest() : scene(playerScene) {}

  PlayerVitals& vitals() { return *scene.Get<PlayerVitals>("Player"); }
  engine::Transform* attacker(const std::string& name) { return &scene.Find("Attackers/" + name)->transform; }

  // Declared before the scene so that the hooks are in place when the player is built, and still
  // there while the scene is torn down, since members are destroyed in reverse order.
  RecordingGame game;
  FpsScene scene;
};

using Steps = std::function<void(PlayerVitals&)>;

// One row of the table: the steps run on a player who has already started with his bonus, the
// reports must match in full and in order, and the hit points are the exact value behind the
// truncated reports.
struct ReportCase {
  const char* name;
  Steps steps;
  std::vector<std::string> reports;
  float hitPoints;
};

}  // namespace

// Each case gets its own recorder and scene, so it begins at 150 hit points with an empty list
// whatever the case before it did.
TEST(PlayerVitalsReports, DamageAndHealReportInTheOrderOfTheirRules) {
  // Traced from 150: 12.7 of damage leaves 137.3, and a heal of 30 would make 167.3 but is cut to
  // the maximum of 100. In the second case 150 - 80 + 10.5 = 80.5, reported as 80. Hunger goes 150
  // - 60 - 5 = 85 with only the first loss reported, while the same -5 without the flag is
  // reported as damage. The last case ends at 150 - 153.5 = -3.5, and the later damage and heal
  // change nothing.
  const ReportCase cases[] = {
      {"bonus, damage, heal past the maximum",
       [](PlayerVitals& v) { v.ApplyDamage(12.7f); v.HealPlayer(30.0f); },
       {"damage 137", "heal 100"}, 100.0f},
      {"a heal within the maximum adds and reports",
       [](PlayerVitals& v) { v.ApplyDamage(80.0f); v.HealPlayer(10.5f); },
       {"damage 70", "heal 80"}, 80.5f},
      {"a heal above the maximum brings the bonus down",
       [](PlayerVitals& v) { v.HealPlayer(1.0f); },
       {"heal 100"}, 100.0f},
      {"hunger takes hit points without a report",
       [](PlayerVitals& v) { v.ApplyDamage(60.0f); v.HealPlayer(-5.0f, true); },
       {"damage 90"}, 85.0f},
      {"a negative heal that is not hunger hurts through the damage report",
       [](PlayerVitals& v) { v.ApplyDamage(60.0f); v.HealPlayer(-5.0f); },
       {"damage 90", "damage 85"}, 85.0f},
      {"invulnerable: no damage, no report",
       [](PlayerVitals& v) { v.invulnerable = true; v.ApplyDamage(40.0f); },
       {}, 150.0f},
      {"the report before the death, death once, nothing after it",
       [](PlayerVitals& v) { v.ApplyDamage(153.5f); v.ApplyDamage(10.0f); v.HealPlayer(50.0f); },
       {"damage -3", "died"}, -3.5f},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingGame recorded;
    FpsScene level(playerScene);
    // The first frame starts the player and adds the bonus; without it the steps would work on 100
    // hit points and the expected numbers would be 50 too high.
    level.engine.Frames(1);
    PlayerVitals& player = *level.Get<PlayerVitals>("Player");
    c.steps(player);
    // The whole list is compared, so an extra, missing or swapped report fails as well as a wrong
    // number.
    EXPECT_EQ(recorded.reports, c.reports);
    EXPECT_FLOAT_EQ(player.hitPoints, c.hitPoints);
  }
}

TEST_F(PlayerVitalsTest, StartSetsTimeRunningMakesTheCrosshairAndShowsTheBonus) {
  // Time is stopped before the first frame, so the scale of 1 found afterwards can only have been
  // set by the player's start.
  engine::Time::SetTimeScale(0.0f);
  scene.engine.Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(vitals().hitPoints, 150.0f);
  // The bonus raises the hit points alone, which is why a player at 150 of 100 is a normal state
  // at the start and a heal then lowers him.
  EXPECT_FLOAT_EQ(vitals().maximumHitPoints, 100.0f);
  EXPECT_TRUE(game.reports.empty()) << "no report at start";

  // The crosshair in use is a copy placed beside its template under the canvas, and it is active
  // although the template it was made from is not.
  engine::GameObject* crosshair = scene.engine.world().FindByPath("Canvas/Crosshair(Clone)");
  ASSERT_NE(crosshair, nullptr);
  EXPECT_TRUE(crosshair->activeInHierarchy());
  EXPECT_EQ(vitals().crosshair(), crosshair);
  EXPECT_FALSE(scene.Find("Canvas/Crosshair")->activeSelf()) << "the template stays a template";
  EXPECT_EQ(scene.Get<engine::Text>("Canvas/Health")->text, "150");
}

TEST_F(PlayerVitalsTest, TheTimeOfAHitIsKeptAlsoWhileInvulnerable) {
  // Lets the clock move off its start, so a hit time that was never written could not pass for the
  // current time.
  scene.engine.RunFor(0.5f);
  vitals().invulnerable = true;
  vitals().ApplyDamage(5.0f);
  EXPECT_FLOAT_EQ(vitals().lastHitTime, engine::Time::time());
  EXPECT_GT(vitals().lastHitTime, 0.4f);
}

// The guard stays up for all three hits: 150 - 10 = 140 for the halved blow, then 120 and 100 for
// two hits at the full 20. Both a melee blow and an attacker in front are needed for the halving.
TEST_F(PlayerVitalsTest, AGuardHalvesMeleeFromInFrontOnly) {
  scene.engine.Frames(1);
  vitals().blocking = true;
  vitals().ApplyDamage(20.0f, attacker("Ahead"), true);
  EXPECT_EQ(game.reports.back(), "damage 140") << "melee from in front, guarded";
  vitals().ApplyDamage(20.0f, attacker("Behind"), true);
  EXPECT_EQ(game.reports.back(), "damage 120") << "melee from behind";
  vitals().ApplyDamage(20.0f, attacker("Ahead"), false);
  EXPECT_EQ(game.reports.back(), "damage 100") << "a shot";
}

TEST_F(PlayerVitalsTest, HitPointsSetToZeroFromOutsideEndThePlayer) {
  // A fatal blast on an invulnerable player: the damage is refused, the hit points set to 0.
  scene.engine.Frames(1);
  vitals().invulnerable = true;
  vitals().ApplyDamage(1000.0f);
  // Writing the field goes round ApplyDamage, so nothing reacts at this point; the death is
  // noticed by the frame that follows. The list then holds the death alone, because the refused
  // blast left no damage report.
  vitals().hitPoints = 0.0f;
  scene.engine.Frames(1);
  EXPECT_TRUE(vitals().dead());
  EXPECT_EQ(game.reports, std::vector<std::string>{"died"});
}

TEST_F(PlayerVitalsTest, TheFlashLightsTheEdgeFacingTheAttacker) {
  scene.engine.Frames(1);
  auto& flash = *scene.Get<DamageFlash>("Canvas/DamageFlash");
  // The player stands at the origin facing +Z, so an attacker at +X is on his right and one at -Z
  // is behind him, which the flash shows on the bottom edge.
  vitals().ApplyDamage(1.0f, attacker("Right"));
  EXPECT_FLOAT_EQ(flash.Strength(DamageFlash::Right), 1.0f);
  EXPECT_FLOAT_EQ(flash.Strength(DamageFlash::Left), flash.ambient);
  // The scene gives each edge an alpha of hex 80, 128 / 255 or about 0.50, so an edge at full
  // strength should still show above 0.45.
  EXPECT_GT(scene.Get<engine::Image>("Canvas/DamageFlash/Right")->color.a, 0.45f);

  // A second is enough for the flash to reach exactly zero, so the next hit is judged on dark
  // edges and not on what is left of this one.
  scene.engine.RunFor(1.0f);
  EXPECT_EQ(flash.Strength(DamageFlash::Right), 0.0f) << "faded";
  EXPECT_EQ(scene.Get<engine::Image>("Canvas/DamageFlash/Right")->color.a, 0.0f);

  vitals().ApplyDamage(1.0f, attacker("Behind"));
  EXPECT_FLOAT_EQ(flash.Strength(DamageFlash::Bottom), 1.0f);
  EXPECT_FLOAT_EQ(flash.Strength(DamageFlash::Top), flash.ambient);
  scene.engine.RunFor(1.0f);

  vitals().ApplyDamage(1.0f);
  for (DamageFlash::Edge edge : {DamageFlash::Left, DamageFlash::Right, DamageFlash::Top, DamageFlash::Bottom}) {
    EXPECT_FLOAT_EQ(flash.Strength(edge), 1.0f) << "no attacker: every edge";
  }
}

TEST_F(PlayerVitalsTest, AHitJoltsTheViewForAMoment) {
  scene.engine.Frames(1);
  const engine::Vector3 eye(0.0f, 1.6f, 0.0f);
  vitals().ApplyDamage(10.0f, attacker("Right"));
  // The jolt is read a couple of frames after the hit, while it is still under way; 0.3 s later it
  // must be exactly zero and not merely small.
  scene.engine.Frames(2);
  EXPECT_GT(glm::length(fps::CameraShake::Offset(eye)), 0.05f);
  scene.engine.RunFor(0.3f);
  EXPECT_EQ(fps::CameraShake::Offset(eye), engine::Vector3(0.0f)) << "settled";
  // The earlier jolt has settled by now, so any offset after this hit would have to come from the
  // refused damage.
  vitals().invulnerable = true;
  vitals().ApplyDamage(10.0f);
  scene.engine.Frames(2);
  EXPECT_EQ(fps::CameraShake::Offset(eye), engine::Vector3(0.0f)) << "no hit taken, no jolt";
}

TEST_F(PlayerVitalsTest, TheLeanColliderRelaysDamageWithoutAttacker) {
  scene.engine.Frames(1);
  scene.Get<fps::LeanColliderDamage>("Player")->ApplyDamage(10.0f);
  EXPECT_EQ(game.reports, std::vector<std::string>{"damage 140"});
  const auto& flash = *scene.Get<DamageFlash>("Canvas/DamageFlash");
  // An attacker in front or behind would light one of these two edges more than the other; equal
  // strengths show that the relay passed no direction on.
  EXPECT_FLOAT_EQ(flash.Strength(DamageFlash::Top), flash.Strength(DamageFlash::Bottom));
}
