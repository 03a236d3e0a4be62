/*
 * Steps an engine by a fixed time per frame.
 */
#include "tests/support/TestEngine.h"

#include <cmath>

namespace testing_support {

TestEngine::TestEngine(std::filesystem::path contentFolder)
    : engine(engine::EngineOptions{.dataFolder = data.path(), .contentFolder = std::move(contentFolder)}) {}

void TestEngine::Frames(int count, float seconds) {
  for (int i = 0; i < count; ++i) engine.Step(seconds);
}

void TestEngine::RunFor(float seconds) { Frames(static_cast<int>(std::lround(seconds / frame))); }

}  // namespace testing_support
