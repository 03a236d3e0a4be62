#ifdef FPS_HAS_FRONTEND
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/ModelLibrary.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/SceneFile.h"
#include "platform/render/WorldBatcher.h"
#include "tests/support/TestEngine.h"

using engine::Json;
using engine::Primitive;

namespace {

// A camera at the origin looking along +Z; scenery is placed ahead of it unless a case says
// otherwise.
class WorldBatcherTest : public ::testing::Test {
 protected:
  render::WorldView Collect(const char* objects) {
    engine::BuiltScene built = engine::BuildScene(Json{{"objects", Json::parse(objects)}}, "batch test");
    engine.world().Adopt(std::move(built.objects), built.roots);
    render::WorldView view;
    batcher.Collect(engine.world(), 1280, 720, view);
    return view;
  }

  testing_support::TestEngine engine;
  render::WorldBatcher batcher;
};

constexpr const char* camera = R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]})";

std::string With(const std::string& objects) { return std::string("[") + camera + ", " + objects + "]"; }

std::string Renderer(const char* name, const char* mesh, const char* color, const char* position = "[0, 0, 10]") {
  return std::string(R"({"name": ")") + name + R"(", "transform": {"position": )" + position +
         R"(}, "components": [{"type": "MeshRenderer", "mesh": ")" + mesh + R"(", "color": )" + color + "}]}";
}

}  // namespace

TEST_F(WorldBatcherTest, ObjectsSharingAPrimitiveShareOneDrawWhateverTheirColour) {
  const render::WorldView view =
      Collect(With(Renderer("A", "box", "[1, 0, 0]") + ", " + Renderer("B", "box", "[0, 1, 0]") + ", " +
                   Renderer("C", "sphere", "[1, 0, 0]") + ", " + Renderer("D", "box", "[1, 0, 0]") + ", " +
                   Renderer("Crate", "crate", "[0.5, 0.5, 0.5]"))
                  .c_str());
  ASSERT_EQ(view.batches.size(), 2u);
  EXPECT_EQ(view.batches[0].primitive, Primitive::Box);
  EXPECT_EQ(view.batches[0].count, 3 + 3) << "three boxes and the crate's three";
  EXPECT_EQ(view.batches[1].primitive, Primitive::Sphere);
  EXPECT_EQ(view.batches[1].first, 6);
  EXPECT_EQ(view.batches[1].count, 1);
  EXPECT_EQ(view.instances.size(), 7u);
  EXPECT_EQ(view.instances[1].color, (engine::Color{0, 1, 0, 1})) << "in the order the renderers were made";
  // A tinted part shows its own shade times the renderer's colour.
  const engine::ModelPart& plank = engine::ModelLibrary::Find("crate")->parts[0];
  EXPECT_NEAR(view.instances[3].color.r, plank.color.r * 0.5f, 1e-6f);
  EXPECT_EQ(view.instances[3].model[3], glm::vec4(0, 0.5f, 10, 1)) << "the part sits inside the object";
}

TEST_F(WorldBatcherTest, LeavesOutWhatCannotBeSeen) {
  const render::WorldView view =
      Collect(With(Renderer("Behind", "box", "[1, 1, 1]", "[0, 0, -10]") + ", " +
                   Renderer("FarAway", "box", "[1, 1, 1]", "[0, 0, 5000]") + ", " +
                   Renderer("Clear", "box", "[1, 1, 1, 0]") + ", " +
                   R"({"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "box"}]},
         {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false, "mesh": "box"}]},
         {"name": "NoMesh", "components": [{"type": "MeshRenderer"}]},)" +
                   Renderer("Seen", "box", "[1, 1, 1]", "[0.5, 0, 0.5]"))
                  .c_str());
  EXPECT_EQ(view.culledRenderers, 2);
  ASSERT_EQ(view.instances.size(), 1u) << "a box half a metre ahead and aside still touches the view";
  EXPECT_EQ(view.instances[0].model[3], glm::vec4(0.5f, 0, 0.5f, 1));
}

TEST_F(WorldBatcherTest, FarPartsGetCoarserOrNoneAndFogHidesWhatLiesBeyondIt) {
  // A 60° view 720 pixels high: a part of radius r at distance d is about 624 r / d pixels.
  const render::WorldView view = Collect(With(Renderer("Near", "sphere", "[1, 1, 1]", "[0, 0, 3]") + ", " +
                                              Renderer("Middle", "sphere", "[1, 1, 1]", "[0, 0, 40]") + ", " +
                                              Renderer("Far", "sphere", "[1, 1, 1]", "[0, 0, 100]") + ", " +
                                              Renderer("Soldier", "soldier", "[1, 1, 1]", "[0, 0, 150]"))
                                             .c_str());
  std::map<std::pair<Primitive, render::MeshDetail>, int> counts;
  for (const render::DrawBatch& batch : view.batches) counts[{batch.primitive, batch.detail}] += batch.count;
  using render::MeshDetail;
  EXPECT_EQ((counts[{Primitive::Sphere, MeshDetail::Full}]), 1) << "100 pixels across";
  EXPECT_EQ((counts[{Primitive::Sphere, MeshDetail::Low}]), 1) << "8 pixels across";
  EXPECT_EQ((counts[{Primitive::Sphere, MeshDetail::Minimal}]), 1) << "3 pixels across";
  EXPECT_GT(view.culledParts, 0) << "the soldier's head and boots, a pixel or two at 150 m";
  EXPECT_GT((counts[{Primitive::Box, MeshDetail::Full}]), 0) << "but not its body";

  engine.world().FindByPath("Eye")->AddComponent<engine::RenderSettings>()->fogEnd = 90;
  render::WorldView fogged;
  batcher.Collect(engine.world(), 1280, 720, fogged);
  EXPECT_EQ(fogged.culledRenderers, 2) << "the far ball and the soldier are lost in the fog";
}

TEST_F(WorldBatcherTest, TranslucentPartsComeLastFarToNearInRunsOfOnePrimitive) {
  const render::WorldView view = Collect(With(Renderer("Near", "box", "[1, 1, 1, 0.5]", "[0, 0, 5]") + ", " +
                                              Renderer("Far", "box", "[1, 1, 1, 0.5]", "[0, 0, 50]") + ", " +
                                              Renderer("Middle", "sphere", "[1, 1, 1, 0.5]", "[0, 0, 20]") + ", " +
                                              Renderer("Solid", "box", "[1, 1, 1]"))
                                             .c_str());
  ASSERT_EQ(view.batches.size(), 4u);
  EXPECT_FALSE(view.batches[0].blended);
  const Primitive order[] = {Primitive::Box, Primitive::Sphere, Primitive::Box};
  const float depths[] = {50, 20, 5};
  for (int i = 0; i < 3; ++i) {
    const render::DrawBatch& batch = view.batches[static_cast<size_t>(i) + 1];
    EXPECT_TRUE(batch.blended);
    EXPECT_EQ(batch.primitive, order[i]);
    EXPECT_EQ(view.instances[static_cast<size_t>(batch.first)].model[3].z, depths[i]);
  }
}

TEST_F(WorldBatcherTest, TakesTheViewLightAndSettingsFromTheScene) {
  const render::WorldView view = Collect(With(R"({"name": "Sun", "transform": {"rotation": [90, 0, 0]},
        "components": [{"type": "Light", "color": [1, 0.5, 0.5], "intensity": 2}]},
      {"name": "Look", "components": [{"type": "RenderSettings", "fogDensity": 0.05}]})")
                                             .c_str());
  EXPECT_TRUE(view.hasCamera);
  EXPECT_NEAR(view.lightDirection.y, -1.0f, 1e-5f);
  EXPECT_EQ(view.lightColor, engine::Vector3(2, 1, 1));
  EXPECT_EQ(view.environment.fogMode(), engine::FogMode::Exponential);
  EXPECT_TRUE(view.batches.empty());
}

TEST_F(WorldBatcherTest, WithoutACameraOnlyTheSkyIsDrawn) {
  const render::WorldView view = Collect(("[" + Renderer("Crate", "crate", "[1, 1, 1]") + "]").c_str());
  EXPECT_FALSE(view.hasCamera);
  EXPECT_TRUE(view.instances.empty());
  EXPECT_TRUE(view.batches.empty());
}
#endif
