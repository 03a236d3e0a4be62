#include "tests/nav/NavFixture.h"

#include <stdexcept>

#include "platform/engine/SceneFile.h"

namespace nav_testing {

std::string Triple(const engine::Vector3& v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

std::string Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size, int layer) {
  return R"(, {"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "transform": {"position": )" +
         Triple(centre) + R"(}, "components": [{"type": "BoxCollider", "size": )" + Triple(size) + "}]}";
}

NavScene::NavScene(const std::string& objects) {
  const std::string json = R"({"objects": [
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]})" +
                           objects + "]}";
  engine::BuiltScene built = engine::BuildScene(engine::Json::parse(json), "nav test");
  engine.world().Adopt(std::move(built.objects), built.roots);
}

engine::GameObject* NavScene::Find(const std::string& path) {
  engine::GameObject* object = engine.world().FindByPath(path);
  if (!object) throw std::runtime_error("no object at " + path);
  return object;
}

}  // namespace nav_testing
