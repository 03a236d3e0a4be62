#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "tests/support/TestEngine.h"

namespace fps_testing {

// A headless engine holding a scene built from JSON text (comments allowed), woken but not yet
// stepped.
class FpsScene {
 public:
  explicit FpsScene(const std::string& json);

  // The object at a slash-separated path; fails the test when there is none.
  engine::GameObject* Find(const std::string& path);
  template <class T>
  T* Get(const std::string& path) {
    return Find(path)->GetComponent<T>();
  }

  testing_support::TestEngine engine;
};

// "[x, y, z]".
std::string Triple(float x, float y, float z);

}  // namespace fps_testing
