/*
 * Builds navigation test worlds in two forms: scene text, where object fragments are appended
 * after a ground and a navigation surface, and bare geometry that needs no scene. Both put the 40
 * m square floor's top at y 0.
 */
#include "tests/nav/NavFixture.h"

namespace nav_testing {

std::string Triple(const engine::Vector3& v) { return fps_testing::Triple(v.x, v.y, v.z); }

// The text opens with a comma, so it fits only after another entry in an object list.
std::string Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size, int layer) {
  return R"(, {"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "transform": {"position": )" +
         Triple(centre) + R"(}, "components": [{"type": "BoxCollider", "size": )" + Triple(size) + "}]}";
}

NavScene::NavScene(const std::string& objects)
    : FpsScene(R"({"objects": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]})" +
               objects + "]}") {}

// The post fills 18.5 to 19.5 on x and z, just inside the floor's corner at 20.
nav::NavGeometry SquareWithPost(bool wall) {
  nav::NavGeometry geometry;
  const engine::Matrix4 none(1.0f);
  geometry.AddBox(none, {0, -0.5f, 0}, {40, 1, 40});
  geometry.AddBox(none, {19, 2, 19}, {1, 4, 1});
  if (wall) geometry.AddBox(none, {0, 1, 0}, {1, 2, 16});
  return geometry;
}

}  // namespace nav_testing
