/*
 * Builds a blast out of a flash, particle bursts, a scorch mark, a sound and a camera shake. Play
 * starts them all in one call and keeps no state; Particles, AudioPool and CameraShake carry them
 * on from there. The scale affects the number of particles as well as most sizes, while the sparks
 * keep a fixed size.
 */
#include "platform/fps/ExplosionEffect.h"

#include <cmath>

#include "platform/engine/AudioClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/fps/AudioPool.h"
#include "platform/fps/CameraShake.h"
#include "platform/fps/Particles.h"
#include "platform/physics/Physics.h"

namespace fps {
namespace {

using engine::Vector3;

constexpr Vector3 up{0.0f, 1.0f, 0.0f};
// Where a scorch mark may be left: ground this far under the blast.
constexpr float scorchReach = 3.0f;
// Layers a scorch mark lies on: the world (0), not soldiers, ragdolls or triggers.
constexpr std::uint32_t groundLayers = 1u << 0;

void Scorch(const Vector3& position, float scale) {
  // Starts 0.2 above the blast so that one lying right on the ground still finds it; the added
  // length keeps the reach at scorchReach below the blast itself.
  const auto ground = physics::Physics::Raycast(position + up * 0.2f, -up, scorchReach + 0.2f, groundLayers);
  if (!ground) return;
  Particles::Piece mark;
  mark.shape = engine::Primitive::Cylinder;
  // Lifted slightly off the surface, or the two would flicker through each other.
  mark.position = ground->point + ground->normal * 0.02f;
  mark.startColor = {0.05f, 0.045f, 0.04f, 0.8f};
  mark.endColor = {0.05f, 0.045f, 0.04f, 0.0f};
  mark.startSize = mark.endSize = 2.6f * scale;
  mark.proportions = Vector3(1.0f, 0.01f, 1.0f);
  mark.lifetime = 30.0f;
  Particles::Emit(mark);
}

int Count(float base, float scale) { return std::max(1, static_cast<int>(std::lround(base * scale))); }

}  // namespace

void ExplosionEffect::Play(const Vector3& position, float scale, std::shared_ptr<const engine::AudioClip> sound) {
  // Zero, negative and NaN scales all fall back to 1.
  if (!(scale > 0.0f)) scale = 1.0f;
  // The flash: a few frames of white heat, gone before the fireball is grown.
  Particles::Piece flash;
  flash.position = position + up * 0.3f;
  flash.startColor = {9.0f, 8.0f, 5.0f, 0.9f};
  flash.endColor = {6.0f, 3.0f, 1.0f, 0.0f};
  flash.startSize = 1.5f * scale;
  flash.endSize = 3.5f * scale;
  flash.lifetime = 0.08f;
  Particles::Emit(flash);
  Particles::Emit(Particles::Kind::Fireball, position + up * 0.3f, Vector3(0.0f), Count(14, scale), scale);
  Particles::Emit(Particles::Kind::Spark, position, up, Count(30, scale), 1.2f);
  Particles::Emit(Particles::Kind::Dust, position, up, Count(10, scale), 1.5f * scale);
  Particles::Emit(Particles::Kind::Smoke, position + up * 0.8f, up, Count(16, scale), scale);
  Scorch(position, scale);

  if (!sound && engine::Engine::exists()) sound = engine::AudioClipLibrary::current().Find("explosion");
  AudioPool::PlayClipAt(std::move(sound), position);
  CameraShake::Add(position, 6.0f * scale, 35.0f * scale, 0.9f);
}

}  // namespace fps
