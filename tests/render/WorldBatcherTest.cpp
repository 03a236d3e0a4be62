/*
 * Each test describes a small scene as JSON, has the fixture build it into the engine's world, and
 * runs the batcher over that world for a 1280 by 720 view. The result is a flat list of instances
 * plus batches, where a batch names one mesh and the slice of instances it draws through first and
 * count. The cases therefore check both the grouping and the order inside each slice, as well as
 * the counters for renderers that were left out. Skinned batches also use a shared joint list, and
 * camera, light and fog settings come from the same scene.
 */
#ifdef FPS_HAS_FRONTEND
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/ModelLibrary.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SkeletonPose.h"
#include "platform/render/WorldBatcher.h"
#include "tests/support/TestEngine.h"

using engine::Json;

namespace {

// A camera at the origin looking along +Z; scenery is placed ahead of it unless a case says
// otherwise.
class WorldBatcherTest : public ::testing::Test {
 protected:
  // Takes a JSON array of objects, not a whole scene. Each call builds the array afresh and hands
  // the objects to the world, so a test that wants a second look at the same objects calls the
  // batcher directly instead.
  render::WorldView Collect(const char* objects) {
    engine::BuiltScene built = engine::BuildScene(Json{{"objects", Json::parse(objects)}}, "batch test");
    engine.world().Adopt(std::move(built.objects), built.roots);
    render::WorldView view;
    batcher.Collect(engine.world(), 1280, 720, view);
    return view;
  }

  // Declared before the batcher, so it is destroyed after it.
  testing_support::TestEngine engine;
  render::WorldBatcher batcher;
};

constexpr const char* camera = R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]})";

// Puts the camera ahead of the given objects. The string must hold at least one object, because an
// empty one would leave a trailing comma, which is not valid JSON.
std::string With(const std::string& objects) { return std::string("[") + camera + ", " + objects + "]"; }

// The arguments are spliced in unescaped: name and mesh land inside quotes, while color and
// position must already be JSON arrays. The default position is 10 units straight ahead of the
// camera.
std::string Renderer(const char* name, const char* mesh, const char* color, const char* position = "[0, 0, 10]") {
  return std::string(R"({"name": ")") + name + R"(", "transform": {"position": )" + position +
         R"(}, "components": [{"type": "MeshRenderer", "mesh": ")" + mesh + R"(", "color": )" + color + "}]}";
}

}  // namespace

// The boxes are listed out of depth order and with other meshes between them, so neither scene
// order nor colour can produce the expected grouping by accident.
TEST_F(WorldBatcherTest, ObjectsSharingAMeshShareOneDrawNearestFirstWhateverTheirColour) {
  const render::WorldView view =
      Collect(With(Renderer("A", "box", "[1, 0, 0]", "[0, 0, 10]") + ", " +
                   Renderer("B", "box", "[0, 1, 0]", "[0, 0, 14]") + ", " +
                   Renderer("C", "sphere", "[1, 0, 0]", "[0, 0, 11]") + ", " +
                   Renderer("D", "box", "[1, 0, 0]", "[0, 0, 12]") + ", " +
                   Renderer("Crate", "crate", "[0.5, 0.5, 0.5]", "[0, 0, 13]"))
                  .c_str());
  engine::ModelLibrary& library = engine::ModelLibrary::current();
  ASSERT_EQ(view.batches.size(), 3u) << "boxes, the sphere, the crate";
  EXPECT_EQ(view.batches[0].mesh, &library.Find("box")->lods[0].mesh);
  EXPECT_EQ(view.batches[0].count, 3);
  EXPECT_EQ(view.batches[1].mesh, &library.Find("sphere")->LodFor(100.0f).mesh);
  EXPECT_EQ(view.batches[2].mesh, &library.Find("crate")->lods[0].mesh);
  // The three boxes take instances 0 to 2 and the sphere takes 3, so the crate's slice starts at
  // 4.
  EXPECT_EQ(view.batches[2].first, 4);
  ASSERT_EQ(view.instances.size(), 5u);
  // Nearest first, so what hides the rest is drawn first.
  const float depths[] = {10, 12, 14, 11, 13};
  // Depth order holds inside a batch, not across the list: the boxes give 10, 12, 14, then the
  // sphere starts again at 11.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(view.instances[i].model[3].z, depths[i]) << i;
  // Instance 1 is D, the box at depth 12. Its colour was given with three components, so the alpha
  // of 1 is filled in.
  EXPECT_EQ(view.instances[1].color, (engine::Color{1, 0, 0, 1})) << "the renderer's colour, tinting in the shader";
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
  // Six of the seven renderers produce no instance, yet only two are counted. The count fits the
  // boxes behind the camera and 5000 ahead; the transparent, inactive, disabled and meshless ones
  // are skipped without being counted here.
  EXPECT_EQ(view.culledRenderers, 2);
  ASSERT_EQ(view.instances.size(), 1u) << "a box half a metre ahead and aside still touches the view";
  EXPECT_EQ(view.instances[0].model[3], glm::vec4(0.5f, 0, 0.5f, 1));
}

// The 624 in the note below is 720 / (2 tan 30°). With a radius of 0.5 the spheres at 3, 40 and
// 100 come to about 104, 7.8 and 3.1, which should select one level of detail each.
TEST_F(WorldBatcherTest, FarPrimitivesGetCoarserTinyModelsNoneAndFogHidesWhatLiesBeyondIt) {
  // A 60° view 720 pixels high: a model of radius r at distance d is about 624 r / d pixels.
  const render::WorldView view = Collect(With(Renderer("Near", "sphere", "[1, 1, 1]", "[0, 0, 3]") + ", " +
                                              Renderer("Middle", "sphere", "[1, 1, 1]", "[0, 0, 40]") + ", " +
                                              Renderer("Far", "sphere", "[1, 1, 1]", "[0, 0, 100]") + ", " +
                                              Renderer("Crate", "crate", "[1, 1, 1]", "[0, 0, 700]"))
                                             .c_str());
  const engine::Model& sphere = *engine::ModelLibrary::current().Find("sphere");
  // Stops the test here if the model has another number of levels, since the lines below index up
  // to lods[2].
  ASSERT_EQ(sphere.lods.size(), 3u);
  std::map<const engine::MeshData*, int> counts;
  // Adding up by mesh keeps the check independent of batch order. A level that was never drawn
  // reads as 0 from the map and fails the comparison.
  for (const render::DrawBatch& batch : view.batches) counts[batch.mesh] += batch.count;
  EXPECT_EQ(counts[&sphere.lods[0].mesh], 1) << "100 pixels across";
  EXPECT_EQ(counts[&sphere.lods[1].mesh], 1) << "8 pixels across";
  EXPECT_EQ(counts[&sphere.lods[2].mesh], 1) << "3 pixels across";
  EXPECT_EQ(view.culledSmall, 1) << "the crate, under a pixel at 700 m";

  // The settings go onto an object already in the world, and the batcher runs again without a
  // rebuild. A fog end of 90 lies between the sphere at 40, which stays, and the one at 100.
  engine.world().FindByPath("Eye")->AddComponent<engine::RenderSettings>()->fogEnd = 90;
  render::WorldView fogged;
  batcher.Collect(engine.world(), 1280, 720, fogged);
  EXPECT_EQ(fogged.culledRenderers, 2) << "the far ball and the crate are lost in the fog";
}

// The two translucent boxes cannot share a draw: the sphere at 20 lies between those at 50 and 5,
// and joining them would break the far-to-near order that blending needs. That makes three blended
// batches after the solid one.
TEST_F(WorldBatcherTest, TranslucentObjectsComeLastFarToNearInRunsOfOneMesh) {
  const render::WorldView view = Collect(With(Renderer("Near", "box", "[1, 1, 1, 0.5]", "[0, 0, 5]") + ", " +
                                              Renderer("Far", "box", "[1, 1, 1, 0.5]", "[0, 0, 50]") + ", " +
                                              Renderer("Middle", "sphere", "[1, 1, 1, 0.5]", "[0, 0, 20]") + ", " +
                                              Renderer("Solid", "box", "[1, 1, 1]"))
                                             .c_str());
  ASSERT_EQ(view.batches.size(), 4u);
  EXPECT_FALSE(view.batches[0].blended);
  const engine::MeshData* box = &engine::ModelLibrary::current().Find("box")->lods[0].mesh;
  const bool isBox[] = {true, false, true};
  const float depths[] = {50, 20, 5};
  for (int i = 0; i < 3; ++i) {
    // Batch 0 is the opaque box, so the blended runs start at index 1.
    const render::DrawBatch& batch = view.batches[static_cast<size_t>(i) + 1];
    EXPECT_TRUE(batch.blended);
    EXPECT_EQ(batch.mesh == box, isBox[i]);
    EXPECT_EQ(view.instances[static_cast<size_t>(batch.first)].model[3].z, depths[i]);
  }
}

// The nearer soldier is rotated as well as moved, so joints that ignored the object's rotation
// would put vertices in the wrong place.
TEST_F(WorldBatcherTest, SkinnedRenderersOfOneModelShareOneDrawWithTheirJointsInWorldSpace) {
  const render::WorldView view = Collect(With(R"(
      {"name": "Near", "transform": {"position": [1, 0, 8], "rotation": [0, 30, 0]},
       "components": [{"type": "SkinnedMeshRenderer", "mesh": "soldier"}]},
      {"name": "Far", "transform": {"position": [-2, 0, 20]},
       "components": [{"type": "SkinnedMeshRenderer", "mesh": "soldier", "color": [0.5, 0.6, 0.4]}]})")
                                             .c_str());
  const engine::Model& soldier = *engine::ModelLibrary::current().Find("soldier");
  ASSERT_EQ(view.batches.size(), 1u);
  const render::DrawBatch& batch = view.batches[0];
  EXPECT_TRUE(batch.skinned);
  EXPECT_EQ(batch.mesh, &soldier.skin);
  EXPECT_EQ(batch.count, 2);
  EXPECT_EQ(batch.jointCount, static_cast<int>(soldier.joints.size()));
  // Every instance has its own full set of joints, even though both are drawn from one mesh.
  ASSERT_EQ(view.joints.size(), 2 * soldier.joints.size());
  // Unanimated, each vertex lands where the rest-pose mesh puts it, in the object's place.
  const engine::Matrix4& placement = view.instances[0].model;
  // Checks every 97th vertex as a sample. Vertex v must be the same point in the skin and in the
  // rest-pose mesh for the comparison to mean anything.
  for (size_t v = 0; v < soldier.skin.vertices.size(); v += 97) {
    const engine::MeshVertex& vertex = soldier.skin.vertices[v];
    // The first jointCount matrices belong to instance 0, whose placement is used below. They are
    // already in world space, so the skinned point needs no further transform, while the rest-pose
    // point does.
    const std::vector<engine::Matrix4> palette(view.joints.begin(), view.joints.begin() + batch.jointCount);
    const engine::Vector3 skinned = engine::SkinPoint(vertex, palette);
    const engine::Vector3 rest(placement * glm::vec4(soldier.lods[0].mesh.vertices[v].position, 1.0f));
    EXPECT_LT(glm::distance(skinned, rest), 1e-4f) << "vertex " << v;
  }
}

TEST_F(WorldBatcherTest, TakesTheViewLightAndSettingsFromTheScene) {
  const render::WorldView view = Collect(With(R"({"name": "Sun", "transform": {"rotation": [90, 0, 0]},
        "components": [{"type": "Light", "color": [1, 0.5, 0.5], "intensity": 2}]},
      {"name": "Look", "components": [{"type": "RenderSettings", "fogDensity": 0.05}]})")
                                             .c_str());
  EXPECT_TRUE(view.hasCamera);
  // A quarter turn about X swings the light's forward axis from +Z to straight down.
  EXPECT_NEAR(view.lightDirection.y, -1.0f, 1e-5f);
  // The colour arrives already multiplied by the intensity: (1, 0.5, 0.5) times 2.
  EXPECT_EQ(view.lightColor, engine::Vector3(2, 1, 1));
  // Giving only a fog density is enough to select exponential fog.
  EXPECT_EQ(view.environment.fogMode(), engine::FogMode::Exponential);
  EXPECT_TRUE(view.batches.empty());
}

TEST_F(WorldBatcherTest, WithoutACameraOnlyTheSkyIsDrawn) {
  // Builds the array by hand because With would add the camera.
  const render::WorldView view = Collect(("[" + Renderer("Crate", "crate", "[1, 1, 1]") + "]").c_str());
  EXPECT_FALSE(view.hasCamera);
  EXPECT_TRUE(view.instances.empty());
  EXPECT_TRUE(view.batches.empty());
}
#endif
