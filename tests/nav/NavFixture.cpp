/*
 * Builds scenes as JSON text: the box entries start with a comma, so they can be strung together
 * and appended after the ground and navigation objects that the scene's constructor writes first.
 */
#include "tests/nav/NavFixture.h"

namespace nav_testing {

std::string Triple(const engine::Vector3& v) { return fps_testing::Triple(v.x, v.y, v.z); }

std::string Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size, int layer) {
  return R"(, {"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "transform": {"position": )" +
         Triple(centre) + R"(}, "components": [{"type": "BoxCollider", "size": )" + Triple(size) + "}]}";
}

// The ground is 1 m thick and centred at y = -0.5, so its top lies at y = 0. With `objects` empty
// the text is still valid JSON.
NavScene::NavScene(const std::string& objects)
    : FpsScene(R"({"objects": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]})" +
               objects + "]}") {}

}  // namespace nav_testing
