/*
 * Answers clock queries from one static state that the frame loop advances. During a fixed step
 * deltaTime() and time() switch to the fixed clock, while timeAsDouble() stays on frame time,
 * which is what Seconds waits are measured against.
 */
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {

Time::State Time::state;

float Time::deltaTime() { return state.inFixedStep ? fixedDeltaTime : state.deltaTime; }
float Time::unscaledDeltaTime() { return state.unscaledDeltaTime; }
float Time::smoothDeltaTime() { return state.smoothDeltaTime; }
float Time::time() { return static_cast<float>(state.inFixedStep ? state.fixedTime : state.time); }
double Time::timeAsDouble() { return state.time; }
float Time::unscaledTime() { return static_cast<float>(state.realtime); }
double Time::realtimeAsDouble() { return state.realtime; }
float Time::fixedTime() { return static_cast<float>(state.fixedTime); }
long long Time::frameCount() { return state.frameCount; }
bool Time::inFixedTimeStep() { return state.inFixedStep; }
float Time::timeScale() { return state.timeScale; }
// A scale below 0 becomes 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { state.timeScale = std::max(0.0f, scale); }

}  // namespace engine
