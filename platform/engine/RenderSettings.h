#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class World;

enum class FogMode { None, Exponential, Linear };

// How a scene's surroundings look: the sky, the light that reaches every surface, and fog.
// The values here are the look of a scene that has no RenderSettings of its own.
struct Environment {
  Color skyTopColor{0.23f, 0.42f, 0.74f, 1.0f};
  Color skyHorizonColor{0.72f, 0.82f, 0.92f, 1.0f};
  Color ambientColor{0.38f, 0.40f, 0.45f, 1.0f};
  Color fogColor{0.72f, 0.78f, 0.85f, 1.0f};
  // Exponential fog when above 0; otherwise linear fog from fogStart to fogEnd (metres from
  // the camera) when fogEnd lies beyond fogStart; otherwise none.
  float fogDensity = 0.0f;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;

  FogMode fogMode() const;
};

// A scene's Environment; the first enabled one counts.
class RenderSettings : public Component, public Environment {
 public:
  static Environment Current(const World& world);
};

}  // namespace engine
