// The walkable geometry of a scene file as built, before anything wakes, is what the live world
// gives once the same objects are live: the content validator builds each level's mesh from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"
#include "platform/nav/NavGeometry.h"
#include "tests/support/TestEngine.h"

namespace {

// What the mesh is built from and what is left out: a static box and ball, a capsule that moves
// with a body, a mesh that cannot and so stays, a trigger, a character on layer 13, a box
// switched off, a disabled box, and a jump.
const char* const sceneText = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.5, 0], "rotation": [0, 30, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Rock", "transform": {"position": [3, 0.5, 2], "scale": [2, 1, 1]}, "components": [{"type": "SphereCollider", "center": [0, 0.2, 0]}]},
  {"name": "Cart", "components": [{"type": "Rigidbody", "isKinematic": true}], "children": [
    {"name": "Body", "components": [{"type": "CapsuleCollider"}]},
    {"name": "Ramp", "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 1]], "triangles": [0, 1, 2]}]}
  ]},
  {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Soldier", "layer": 13, "components": [{"type": "BoxCollider"}]},
  {"name": "Shed", "active": false, "components": [{"type": "BoxCollider"}]},
  {"name": "Crate", "transform": {"position": [-4, 0, 0]}, "components": [{"type": "BoxCollider", "enabled": false}]},
  {"id": "ledge", "name": "Ledge", "transform": {"position": [5, 0, 5]}, "components": [{"type": "OffMeshLink", "end": "below"}]},
  {"id": "below", "name": "Below", "transform": {"position": [7, -2, 5]}}
]})";

constexpr std::uint32_t notCharacters = ~(1u << 13);

std::vector<std::array<float, 3>> SortedVertices(const nav::NavGeometry& geometry) {
  std::vector<std::array<float, 3>> vertices;
  for (size_t i = 0; i + 2 < geometry.vertices.size(); i += 3) {
    vertices.push_back({geometry.vertices[i], geometry.vertices[i + 1], geometry.vertices[i + 2]});
  }
  std::sort(vertices.begin(), vertices.end());
  return vertices;
}

}  // namespace

TEST(NavGeometry, ASceneFileAsBuiltGivesWhatItsLiveObjectsGive) {
  testing_support::TestEngine engine;
  const engine::Json description = engine::Json::parse(sceneText);
  engine::BuiltScene built = engine::BuildScene(description, "geometry");
  const nav::NavGeometry asBuilt = nav::CollectStaticGeometry(
      built.roots, notCharacters, [](const engine::GameObject& object) { return object.activeSelf(); });
  engine::LogCapture quiet;  // the ramp's notice that it stays static
  engine.world().Adopt(std::move(built.objects), built.roots);
  const nav::NavGeometry live = nav::CollectStaticGeometry(engine.world(), notCharacters);

  // Floor and rock 12 triangles each, the ramp's one.
  EXPECT_EQ(live.triangleCount(), 25);
  EXPECT_EQ(asBuilt.triangleCount(), live.triangleCount());
  const auto builtVertices = SortedVertices(asBuilt), liveVertices = SortedVertices(live);
  ASSERT_EQ(builtVertices.size(), liveVertices.size());
  for (size_t i = 0; i < liveVertices.size(); ++i) {
    for (size_t axis = 0; axis < 3; ++axis) EXPECT_NEAR(builtVertices[i][axis], liveVertices[i][axis], 1e-4f) << i;
  }
  ASSERT_EQ(asBuilt.links.size(), 1u);
  ASSERT_EQ(live.links.size(), 1u);
  EXPECT_EQ(asBuilt.links[0].end, live.links[0].end);
}
