// The mini-map: which markers the radar shows, where, turning with the player, and what the
// front end draws for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/SceneFile.h"
#include "platform/minimap/MinimapRadar.h"
#include "tests/support/TestEngine.h"
#ifdef FPS_HAS_FRONTEND
#include "platform/render/RadarArt.h"
#endif

namespace {

using engine::Vector2;
using minimap::MinimapMarker;
using minimap::MinimapRadar;

// The player at the origin facing +Z with a 50 m radar; an enemy 10 m ahead, a prisoner 20 m
// to the right, a computer whose marker is disabled, a truck out of range and an objective on
// an inactive object.
constexpr const char* scene = R"({"objects": [
  {"id": "player", "name": "Player", "components": [], "children": [
    {"id": "pivot", "name": "ViewPivot", "transform": {"position": [0, 1.6, 0]}}]},
  {"name": "Enemy", "transform": {"position": [0, 0, 10]}, "components": [{"type": "MinimapMarker", "kind": "Enemy"}]},
  {"name": "Prisoner", "transform": {"position": [20, 0, 0]}, "components": [{"type": "MinimapMarker", "kind": "Prisoner"}]},
  {"name": "Computer", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "MinimapMarker", "kind": "Computer", "enabled": false}]},
  {"name": "Truck", "transform": {"position": [100, 0, 0]}, "components": [{"type": "MinimapMarker", "kind": "Truck"}]},
  {"name": "Objective", "active": false, "components": [{"type": "MinimapMarker", "kind": "Objective"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Radar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [20, 20], "sizeDelta": [200, 200]},
      {"type": "MinimapRadar", "player": "player", "heading": "pivot", "range": 50}]}]}
]})";

class Radar : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::BuiltScene built = engine::BuildScene(engine::Json::parse(scene), "radar test");
    engine.world().Adopt(std::move(built.objects), built.roots);
    engine.Frames(1);
    radar = engine.world().FindByPath("Canvas/Radar")->GetComponent<MinimapRadar>();
  }
  // The blip of a kind, if shown.
  std::optional<Vector2> Shown(MinimapMarker::Kind kind) const {
    for (const MinimapRadar::Blip& blip : radar->Blips()) {
      if (blip.kind == kind) return blip.offset;
    }
    return std::nullopt;
  }
  void Turn(float yaw) { engine.world().FindByPath("Player/ViewPivot")->transform.SetEulerAngles({0, yaw, 0}); }

  testing_support::TestEngine engine;
  MinimapRadar* radar = nullptr;
};

void ExpectAt(const std::optional<Vector2>& shown, Vector2 expected, const char* what) {
  ASSERT_TRUE(shown.has_value()) << what << " is not shown";
  EXPECT_NEAR(shown->x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(shown->y, expected.y, 1e-4f) << what;
}

TEST_F(Radar, ShowsEnabledMarkersInRangeAndTurnsWithTheView) {
  EXPECT_EQ(radar->Blips().size(), 2u) << "the disabled, distant and inactive markers are left out";
  ExpectAt(Shown(MinimapMarker::Kind::Enemy), {0.0f, 0.2f}, "the enemy ahead");
  ExpectAt(Shown(MinimapMarker::Kind::Prisoner), {0.4f, 0.0f}, "the prisoner to the right");

  // Turned a quarter right, the enemy is on the left and the prisoner straight ahead.
  Turn(90.0f);
  ExpectAt(Shown(MinimapMarker::Kind::Enemy), {-0.2f, 0.0f}, "the enemy after the turn");
  ExpectAt(Shown(MinimapMarker::Kind::Prisoner), {0.0f, 0.4f}, "the prisoner after the turn");

  // A computer disabled by the mission vanishes; enabled, it is back.
  auto* computer = engine.world().FindByPath("Computer")->GetComponent<MinimapMarker>();
  computer->SetEnabled(true);
  EXPECT_TRUE(Shown(MinimapMarker::Kind::Computer).has_value());
  computer->SetEnabled(false);
  EXPECT_FALSE(Shown(MinimapMarker::Kind::Computer).has_value());
}

#ifdef FPS_HAS_FRONTEND
TEST_F(Radar, TheFrontEndDrawsADotForEveryMarkerShownAndNoneForADisabledOne) {
  const auto verticesIn = [&](const engine::Color& c) {
    std::vector<render::UiVertex> vertices;
    render::AddRadar(*radar, engine::Rect{20, 20, 200, 200}, 1.0f, render::UvRect{}, vertices);
    const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
    return std::count_if(vertices.begin(), vertices.end(), [&](const render::UiVertex& v) {
      return v.r == channel(c.r) && v.g == channel(c.g) && v.b == channel(c.b) && v.a == channel(c.a);
    });
  };
  EXPECT_GT(verticesIn(radar->enemyColor), 0);
  EXPECT_GT(verticesIn(radar->prisonerColor), 0);
  EXPECT_EQ(verticesIn(radar->computerColor), 0) << "the disabled computer's marker is not drawn";
  EXPECT_EQ(verticesIn(radar->truckColor), 0) << "out of range";
  engine.world().FindByPath("Computer")->GetComponent<MinimapMarker>()->SetEnabled(true);
  EXPECT_GT(verticesIn(radar->computerColor), 0);
}
#endif

}  // namespace
