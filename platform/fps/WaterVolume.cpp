/*
 * Runs two separate paths for a body of water. Trigger callbacks tell a character's motor which
 * water it entered or left, while the late step tests the main camera's position against the box
 * and switches the view's effects on or off. StartUnderwater stores what it changes in `paused`
 * and `air`, and EndUnderwater restores from them, so the two must alternate; `viewUnder` guards
 * that.
 */
#include "platform/fps/WaterVolume.h"

#include <cmath>

#include "platform/engine/AudioLowPass.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/fps/CharacterMotor.h"
#include "platform/physics/BoxCollider.h"

namespace fps {
namespace {

const engine::Registration<WaterVolume> registration("WaterVolume", [](engine::TypeBuilder<WaterVolume>& type) {
  type.Field("underwaterAudio", &WaterVolume::underwaterAudio)
      .Field("splashSound", &WaterVolume::splashSound)
      .Field("tint", &WaterVolume::tint)
      .Field("fogColor", &WaterVolume::fogColor)
      .Field("fogDensity", &WaterVolume::fogDensity)
      .Field("muffleCutoff", &WaterVolume::muffleCutoff)
      .Check([](const WaterVolume& water, engine::CheckReport& report) {
        const auto* box = water.gameObject().GetComponent<physics::BoxCollider>();
        if (!box) {
          report.Problem("type", "a water volume needs a BoxCollider on its object, the water's extent");
        } else if (!box->isTrigger) {
          report.Problem("type", "the water's BoxCollider must be a trigger (\"isTrigger\": true), or nothing could enter it");
        }
        // Written as a negated comparison so that a NaN is reported as well.
        if (!(water.fogDensity >= 0.0f)) report.Problem("fogDensity", "must be 0 or more");
        if (!(water.muffleCutoff > 0.0f)) report.Problem("muffleCutoff", "must be above 0 Hz");
      });
});

// A fall into the water this fast (metres a second) splashes.
constexpr float splashSpeed = 2.0f;

}  // namespace

float WaterVolume::SurfaceHeight() const {
  const auto* box = gameObject().GetComponent<physics::BoxCollider>();
  if (!box) return transform().position().y;
  // The centre of the top face goes through the object's transform, so position and scale count.
  // An unscaled, unrotated object at y 10 with a centred box 4 high gives 10 + 2 = 12.
  return transform().TransformPoint(box->center + engine::Vector3(0.0f, box->size.y * 0.5f, 0.0f)).y;
}

bool WaterVolume::Contains(const engine::Vector3& point) const {
  const auto* box = gameObject().GetComponent<physics::BoxCollider>();
  if (!box) return false;
  // Testing in the object's own space keeps the comparison per axis even when the box is turned or
  // scaled. The absolute size lets a negative size still enclose points, and a point exactly on a
  // face counts as inside.
  const engine::Vector3 local = transform().InverseTransformPoint(point) - box->center;
  const engine::Vector3 half = glm::abs(box->size) * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

void WaterVolume::OnTriggerEnter(engine::Collider& other) {
  // The collider may sit on a child of the character, so the search goes up through its parents.
  // Bodies without a motor are ignored.
  auto* motor = other.gameObject().GetComponentInParent<CharacterMotor>();
  if (!motor) return;
  motor->EnterWater(*this);
  // Falling is negative y, so -2.5 splashes while -2 or a jump upwards does not. The sound needs
  // an AudioSource on the motor's own object; otherwise the entry is silent.
  if (splashSound && motor->velocity().y < -splashSpeed) {
    if (auto* source = motor->gameObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(splashSound);
  }
}

void WaterVolume::OnTriggerExit(engine::Collider& other) {
  if (auto* motor = other.gameObject().GetComponentInParent<CharacterMotor>()) motor->ExitWater(*this);
}

void WaterVolume::LateUpdate() {
  const engine::Camera* camera = engine::Camera::Main(engine::World::current());
  // A scene without a main camera counts as above water, which also ends effects already running.
  const bool under = camera && Contains(camera->transform().position());
  if (under && !viewUnder) StartUnderwater();
  if (!under && viewUnder) EndUnderwater();
}

void WaterVolume::OnDisable() {
  // A disabled volume can't count on its late step to notice the camera leaving, so the effects
  // are undone here.
  if (viewUnder) EndUnderwater();
}

void WaterVolume::StartUnderwater() {
  viewUnder = true;
  if (hooks().underwaterSound) {
    hooks().underwaterSound(*this);
  } else if (underwaterAudio) {
    underwaterAudio->Play();
  }
  engine::World& world = engine::World::current();
  // What plays on (music, engines, alarms) holds still; short sounds already on their way end
  // muffled.
  for (engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>()) {
    // Sources that are not playing are left out, so that EndUnderwater resumes only what was
    // paused here.
    if (source == underwaterAudio.Get() || !source->isClipPlaying()) continue;
    source->Pause();
    paused.emplace_back(source);
  }
  if (engine::Camera* camera = engine::Camera::Main(world)) {
    auto* muffle = camera->gameObject().GetComponent<engine::AudioLowPass>();
    if (!muffle) muffle = camera->gameObject().AddComponent<engine::AudioLowPass>();
    muffle->cutoffFrequency = muffleCutoff;
    muffle->SetEnabled(true);
  }
  const std::vector<engine::RenderSettings*> settings = world.FindObjectsOfType<engine::RenderSettings>();
  engine::RenderSettings* look = settings.empty() ? gameObject().AddComponent<engine::RenderSettings>() : settings.front();
  // The environment is copied before the lines below overwrite it. `added` records that the
  // settings were created here, and so are to be destroyed rather than restored.
  air = Air{look, static_cast<const engine::Environment&>(*look), settings.empty()};
  look->fogColor = fogColor;
  look->fogDensity = fogDensity;
  // The sky takes the fog's colour, so distant shapes fade into the same colour as the background.
  look->skyTopColor = look->skyHorizonColor = fogColor;
  if (tint) tint->SetActive(true);
}

void WaterVolume::EndUnderwater() {
  viewUnder = false;
  if (underwaterAudio) underwaterAudio->Stop();
  for (const engine::Handle<engine::AudioSource>& source : paused) {
    // A source may have been destroyed while the view was under water, so each handle is tested
    // before use.
    if (source) source->UnPause();
  }
  paused.clear();
  if (engine::Camera* camera = engine::Camera::Main(engine::World::current())) {
    // The filter is only switched off and stays on the camera, where the next dive finds it again.
    if (auto* muffle = camera->gameObject().GetComponent<engine::AudioLowPass>()) muffle->SetEnabled(false);
  }
  if (air && air->settings) {
    if (air->added) {
      engine::World::current().Destroy(air->settings.Get());
    } else {
      static_cast<engine::Environment&>(*air->settings) = air->environment;
    }
  }
  air.reset();
  if (tint) tint->SetActive(false);
}

}  // namespace fps
