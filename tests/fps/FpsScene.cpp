/*
 * Turns JSON text into objects in the engine's world and finds them there by path; no frame is run
 * here, so a test that needs one steps the engine itself.
 */
#include "tests/fps/FpsScene.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/SceneFile.h"
#include "platform/engine/World.h"

namespace fps_testing {

FpsScene::FpsScene(const std::string& json) {
  engine::BuiltScene built = engine::BuildScene(engine::Json::parse(json, nullptr, true, true), "fps test scene");
  engine.world().Adopt(std::move(built.objects), built.roots);
}

engine::GameObject* FpsScene::Find(const std::string& path) {
  engine::GameObject* found = engine.world().FindByPath(path);
  // This does not end the test, so the caller still receives the null.
  EXPECT_NE(found, nullptr) << "no object at " << path;
  return found;
}

std::string Triple(float x, float y, float z) {
  std::ostringstream text;
  text << "[" << x << ", " << y << ", " << z << "]";
  return text.str();
}

}  // namespace fps_testing
