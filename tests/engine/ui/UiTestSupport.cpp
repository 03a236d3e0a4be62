/*
 * Implements the fixture and the recording component shared by the UI tests. Load() turns scene
 * JSON into objects in the engine's world, Object() finds them again by path, and Tap() queues a
 * press and release and runs a frame to dispatch them.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/World.h"

namespace ui_test {
namespace {

const engine::Registration<Recorder> registration("UiRecorder", [](engine::TypeBuilder<Recorder>& type) {
  type.Method("Hit", &Recorder::Hit).Method("Take", &Recorder::Take).Method("Level", &Recorder::Level);
});

std::string Number(float value) {
  std::string text = std::to_string(value);
  // Trims "25.000000" to "25."; the dot stops the trimming, so the zeros of "100" survive, and is
  // then removed itself.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void Recorder::Hit() { calls.push_back("Hit"); }
void Recorder::Take(int amount) { calls.push_back("Take " + std::to_string(amount)); }
void Recorder::Level(float value) { calls.push_back("Level " + Number(value)); }

void UiTest::Load(const std::string& sceneJson) {
  engine::BuiltScene built = engine::BuildScene(engine::Json::parse(sceneJson), "ui test");
  engine.world().Adopt(std::move(built.objects), built.roots);
}

engine::GameObject& UiTest::Object(const std::string& path) {
  engine::GameObject* object = engine.world().FindByPath(path);
  // Throwing fails the running test with the path instead of going on with a null reference.
  if (!object) throw std::runtime_error("no object at " + path);
  return *object;
}

void UiTest::Tap(engine::Vector2 point, int pointerId) {
  events().PointerDown(pointerId, point);
  events().PointerUp(pointerId, point);
  Step();
}

}  // namespace ui_test
