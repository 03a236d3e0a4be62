#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/RenderSettings.h"

namespace engine {
class AudioSource;
}

namespace fps {

// A body of water: a trigger box (its object's BoxCollider) whose top is the surface. A body
// that enters it (the player's CharacterMotor) swims where the water is deep enough. When the
// main camera goes below the surface inside the box, the underwater effects start: the
// underwater sound (through the `underwaterSound` slot when the game fills it), every other
// sound source paused, the main camera's sound muffled, the fog and a tint over the view; they
// end when the camera comes up again.
//
// Hook slots: the game fills them once, when it registers its components; the framework calls
// each at its fixed point and works with it empty.
class WaterVolume : public engine::Component {
 public:
  struct Hooks {
    // First step of the underwater effects: plays the underwater sound. When filled it decides
    // instead of the framework, which otherwise always plays it.
    std::function<void(WaterVolume&)> underwaterSound;
  };
  static Hooks& hooks();

  // Looping sound heard under water, on this object or elsewhere.
  engine::Handle<engine::AudioSource> underwaterAudio;
  // Played where something falls into the water.
  std::shared_ptr<const engine::AudioClip> splashSound;
  // Full-screen Image shown while the view is under water, optional.
  engine::Handle<engine::GameObject> tint;
  engine::Color fogColor{0.10f, 0.32f, 0.38f, 1.0f};
  float fogDensity = 0.12f;
  // Cut-off of the muffled sound, Hz.
  float muffleCutoff = 700.0f;

  // World height of the surface: the top of the trigger box.
  float SurfaceHeight() const;
  // Whether a point lies inside the box (below the surface).
  bool Contains(const engine::Vector3& point) const;
  bool underwater() const { return viewUnder; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void StartUnderwater();
  void EndUnderwater();

  // The look of the scene above water, to put back when the view comes up.
  struct Air {
    engine::Handle<engine::RenderSettings> settings;
    engine::Environment environment;
    bool added;  // the scene had none: this volume added them
  };

  bool viewUnder = false;
  std::vector<engine::Handle<engine::AudioSource>> paused;
  std::optional<Air> air;
};

}  // namespace fps
