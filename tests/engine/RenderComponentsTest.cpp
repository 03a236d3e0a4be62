/*
 * Loads small inline scenes into a test engine and checks what the rendering components make of
 * them: meshes, cameras, lights and sky settings. The mesh tests also go straight to the model
 * library and measure the vertices of its models. The camera tests multiply known world points
 * through the view and projection matrices, and the bad-input tests tell values that are replaced
 * with a log message from those that refuse the whole load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/Log.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ModelLibrary.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/SceneFile.h"
#include "tests/support/TestEngine.h"

using engine::Json;
using engine::ModelLibrary;
using engine::Vector3;

namespace {

// Gives each test its own engine, so objects loaded by one test are not in the world of the next.
class RenderComponents : public ::testing::Test {
 protected:
  void Load(const Json& objects) {
    // Building comes before adopting: when BuildScene throws, the world has received nothing from
    // that scene.
    engine::BuiltScene built = engine::BuildScene(Json{{"objects", objects}}, "render test");
    engine.world().Adopt(std::move(built.objects), built.roots);
  }
  // Dereferences the result of the lookup, so the path must name an object that is already loaded.
  engine::GameObject& Object(const char* path) { return *engine.world().FindByPath(path); }

  testing_support::TestEngine engine;
};

// The box around a model's mesh, in model space.
struct Extent {
  // Starts inside out, so the first vertex sets both corners. A mesh without vertices leaves low
  // above high.
  Vector3 low{INFINITY};
  Vector3 high{-INFINITY};
};

Extent ExtentOf(const engine::Model& model) {
  Extent extent;
  // Measures the first level of detail only; the model must have at least one.
  for (const engine::MeshVertex& vertex : model.lods.front().mesh.vertices) {
    extent.low = glm::min(extent.low, vertex.position);
    extent.high = glm::max(extent.high, vertex.position);
  }
  return extent;
}

}  // namespace

TEST_F(RenderComponents, TheLibraryKnowsThePrimitivesAndEveryModelTheLevelsUse) {
  ModelLibrary& library = ModelLibrary::current();
  for (const char* name :
       {"box",   "sphere", "capsule", "cylinder", "plane",           "soldier", "gun_0",    "gun_1", "gun_2", "gun_3",
        "gun_4", "gun_5",  "truck",   "computer", "security_camera", "crate",   "building", "tree",  "palm",  "rock",
        "prisoner", "barrel", "mine", "grenade", "medkit", "ammo_box"}) {
    const engine::Model* model = library.Find(name);
    ASSERT_NE(model, nullptr) << name;
    ASSERT_FALSE(model->lods.empty()) << name;
    for (const engine::MeshVertex& vertex : model->lods.front().mesh.vertices) {
      // The slack of 1e-4 absorbs rounding for vertices that lie exactly on the bounding sphere.
      ASSERT_LE(glm::distance(vertex.position, model->boundsCenter), model->boundsRadius + 1e-4f)
          << name << ": bounds miss a vertex";
    }
  }
  EXPECT_EQ(library.Find("Crate"), nullptr) << "names are exact";
}

TEST_F(RenderComponents, SceneryStandsOnTheGroundAndTheSixGunsDifferInShape) {
  ModelLibrary& library = ModelLibrary::current();
  for (const char* name : {"soldier", "prisoner", "truck", "computer", "crate", "building", "tree", "palm", "rock"}) {
    // Compares the lowest vertex with y = 0 and allows 5 cm either way.
    EXPECT_NEAR(ExtentOf(*library.Find(name)).low.y, 0.0f, 0.05f) << name << " floats or sinks";
  }
  std::vector<Extent> guns;
  for (int i = 0; i < 6; ++i) guns.push_back(ExtentOf(*library.Find("gun_" + std::to_string(i))));
  for (size_t a = 0; a < guns.size(); ++a) {
    EXPECT_GT(guns[a].high.z, 0.1f) << "gun_" << a << " points along +Z";
    for (size_t b = a + 1; b < guns.size(); ++b) {
      // Adds up, for each axis, how far the two boxes' corners are apart; one axis over 0.02 is
      // enough. A gun whose box reaches 0.03 further along z than another's passes, even if all
      // else is equal.
      const Vector3 difference = glm::abs(guns[a].high - guns[b].high) + glm::abs(guns[a].low - guns[b].low);
      EXPECT_GT(std::max({difference.x, difference.y, difference.z}), 0.02f) << "gun_" << a << " and gun_" << b;
    }
  }
}

TEST_F(RenderComponents, MeshRendererReadsMeshNamesAndRejectsUnknownOnesListingTheNames) {
  // A null mesh is a valid way to draw nothing and loads without complaint, unlike the unknown
  // name further down.
  Load(Json::parse(R"([{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "crate", "color": "#8A6A40"}]},
                       {"name": "Empty", "components": [{"type": "MeshRenderer", "mesh": null}]}])"));
  const auto* crate = Object("Crate").GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(crate->mesh, ModelLibrary::current().Find("crate"));
  // Hex pairs map to 0 to 1: 8A is 138, and 138 / 255 is about 0.541.
  EXPECT_NEAR(crate->color.r, 0x8A / 255.0f, 1e-6f);
  // Describing the object turns the model pointer back into the name it was loaded from.
  EXPECT_EQ(engine::DescribeObject(Object("Crate"))["components"][0]["mesh"], "crate");
  EXPECT_EQ(Object("Empty").GetComponent<engine::MeshRenderer>()->mesh, nullptr);

  try {
    Load(Json::parse(R"([{"name": "Tank", "components": [{"type": "MeshRenderer", "mesh": "tank"}]}])"));
    FAIL() << "an unknown mesh loaded";
  } catch (const engine::SceneLoadError& error) {
    ASSERT_EQ(error.problems().size(), 1u);
    const std::string& problem = error.problems().front();
    // The message must lead to the mistake (scene label, object, field, bad value) and also offer
    // valid names, of which three are sampled.
    for (const char* part : {"render test", "Tank", "\"mesh\"", "unknown mesh \"tank\"", "box", "soldier", "gun_5"}) {
      EXPECT_NE(problem.find(part), std::string::npos) << part << " missing from: " << problem;
    }
  }
}

TEST_F(RenderComponents, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  // The tagged camera stands second in the file, so picking it shows that the tag outranks the
  // order.
  Load(Json::parse(R"([{"name": "Spare", "components": [{"type": "Camera"}]},
                       {"name": "Player", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 70}]}])"));
  EXPECT_EQ(&engine::Camera::Main(engine.world())->gameObject(), &Object("Player"));
  // Takes the candidates away one at a time: an inactive object hands over to the untagged camera,
  // and disabling that component too leaves null.
  Object("Player").SetActive(false);
  EXPECT_EQ(&engine::Camera::Main(engine.world())->gameObject(), &Object("Spare"));
  Object("Spare").GetComponent<engine::Camera>()->SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(engine.world()), nullptr);
}

TEST_F(RenderComponents, CameraProjectsAlongItsForwardAxisWithItsVerticalFieldOfView) {
  // At 90° half the view is 45°, whose tangent is 1, so half the picture's height equals the
  // distance ahead.
  Load(Json::parse(R"([{"name": "Eye", "transform": {"position": [0, 1, -10], "rotation": [0, 90, 0]},
                        "components": [{"type": "Camera", "fieldOfView": 90}]}])"));
  const auto* camera = Object("Eye").GetComponent<engine::Camera>();
  const engine::Matrix4 clip = camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix();
  // Dividing by w gives picture coordinates, where the visible part runs from -1 to 1 in x and y.
  const auto ndc = [&](Vector3 p) {
    const glm::vec4 c = clip * glm::vec4(p, 1.0f);
    return Vector3(c) / c.w;
  };
  // Turned 90° to the right, it looks along +X; at 5 m ahead a 90° view is 10 m high.
  EXPECT_NEAR(glm::length(glm::vec2(ndc({5, 1, -10}))), 0.0f, 1e-5f);
  // 5 m ahead and 5 m above the eye at y = 1 is exactly the top edge.
  EXPECT_NEAR(ndc({5, 6, -10}).y, 1.0f, 1e-5f);
  EXPECT_LT(ndc({5, 1, -9}).x, 0.0f) << "+Z is on the camera's left when it faces +X";
  EXPECT_LT((clip * glm::vec4(-5, 1, -10, 1)).w, 0.0f) << "behind the camera";

  // Wider than 16:9 the height stays; narrower (portrait) the 16:9 view's width stays.
  const auto halfWidthSeen = [&](float aspect) {
    const glm::vec4 c = camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * glm::vec4(5, 1, -10 + 1, 1);
    return std::abs(c.w / c.x);  // metres to the picture's side at 5 m ahead: 1 m over the x seen there
  };
  EXPECT_NEAR(halfWidthSeen(16.0f / 9.0f), 5.0f * 16.0f / 9.0f, 1e-3f);
  EXPECT_NEAR(halfWidthSeen(20.0f / 9.0f), 5.0f * 20.0f / 9.0f, 1e-3f);
  // At 9:20 a fixed height would show only 5 * 0.45 = 2.25 m to each side. Keeping the 16:9 width
  // of about 8.89 m instead makes the view taller, about 19.75 m up and down.
  EXPECT_NEAR(halfWidthSeen(9.0f / 20.0f), 5.0f * 16.0f / 9.0f, 1e-3f);
}

TEST_F(RenderComponents, CameraReplacesUnusableValuesAndSaysSo) {
  // Must exist before Load, since the messages are logged while the scene loads.
  engine::LogCapture capture;
  Load(Json::parse(R"([{"name": "Eye", "components": [
      {"type": "Camera", "fieldOfView": 0, "nearClipPlane": -1, "farClipPlane": 0}]}])"));
  const auto* camera = Object("Eye").GetComponent<engine::Camera>();
  // The field of view has a fixed fallback of 60. For the clip planes only the rule is tested, 0 <
  // near < far, so their defaults can change without touching this test.
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_GT(camera->nearClipPlane, 0.0f);
  EXPECT_GT(camera->farClipPlane, camera->nearClipPlane);
  EXPECT_TRUE(capture.Contains("Camera on \"Eye\": fieldOfView"));
  EXPECT_TRUE(capture.Contains("nearClipPlane"));
  EXPECT_TRUE(capture.Contains("farClipPlane"));
}

TEST_F(RenderComponents, LightShinesAlongItsForwardAxis) {
  // A pitch of 90° swings the forward axis from +Z to straight down, -Y.
  Load(Json::parse(R"([{"name": "Sun", "transform": {"rotation": [90, 0, 0]},
                        "components": [{"type": "Light", "color": [1, 0.9, 0.8], "intensity": 1.5}]}])"));
  const engine::Light* sun = engine::Light::Main(engine.world());
  ASSERT_NE(sun, nullptr);
  EXPECT_NEAR(glm::distance(sun->direction(), Vector3(0, -1, 0)), 0.0f, 1e-5f) << "pitched 90° down";
  EXPECT_EQ(sun->intensity, 1.5f);
}

TEST_F(RenderComponents, RenderSettingsGiveTheSceneItsSkyAndFog) {
  // Without a RenderSettings component in the world, the values are those of a default
  // Environment.
  EXPECT_EQ(engine::RenderSettings::Current(engine.world()).skyTopColor, engine::Environment{}.skyTopColor);
  Load(Json::parse(R"([{"name": "Look", "components": [{"type": "RenderSettings", "skyTopColor": "#102030",
      "skyHorizonColor": [1, 1, 1], "ambientColor": [0.2, 0.2, 0.2], "fogColor": [0.5, 0.5, 0.5],
      "fogDensity": 0.02, "fogStart": 10, "fogEnd": 90}]}])"));
  const engine::Environment look = engine::RenderSettings::Current(engine.world());
  EXPECT_NEAR(look.skyTopColor.b, 0x30 / 255.0f, 1e-6f);
  EXPECT_EQ(look.fogEnd, 90.0f);

  struct Case {
    float density, start, end;
    engine::FogMode mode;
  };
  // Density wins: at 0.02 the fog is exponential although 10 to 90 is a usable range. With zero
  // density the range decides, and it must have its end beyond its start, so 90 to 10 and 0 to 0
  // both mean no fog.
  for (const Case& c : {Case{0.02f, 10, 90, engine::FogMode::Exponential}, Case{0, 10, 90, engine::FogMode::Linear},
                        Case{0, 90, 10, engine::FogMode::None}, Case{0, 0, 0, engine::FogMode::None}}) {
    engine::Environment fog;
    fog.fogDensity = c.density;
    fog.fogStart = c.start;
    fog.fogEnd = c.end;
    EXPECT_EQ(fog.fogMode(), c.mode) << c.density << " " << c.start << " " << c.end;
  }
}
