#pragma once

namespace engine {

// The engine's clock. Game time advances by real time × time scale; the frame loop
// (Engine) is its only writer.
class Time {
 public:
  static constexpr float fixedDeltaTime = 0.02f;
  // A frame longer than this (a hitch, a debugger stop) advances game time by this much only.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

  // Inside FixedUpdate and trigger reports this is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double realtimeAsDouble();
  static float fixedTime();
  static long long frameCount();
  static bool inFixedTimeStep();

  static float timeScale();
  static void SetTimeScale(float scale);

 private:
  friend class Engine;
  struct State {
    double time = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    long long frameCount = 0;
    bool inFixedStep = false;
  };
  static State state;
};

}  // namespace engine
