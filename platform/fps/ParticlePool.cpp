/*
 * Draws effect pieces through a limited set of reusable renderer objects. Emit takes a free slot,
 * growing the pool if needed, or overwrites a live piece at capacity; LateUpdate ages and moves
 * the pieces and returns finished slots. Live pieces are packed in one vector while renderers keep
 * fixed slot numbers, so liveIndexOfSlot has to be updated whenever a piece moves within the
 * vector.
 */
#include "platform/fps/ParticlePool.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ModelLibrary.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace fps {
namespace {

using engine::Color;
using engine::Vector3;

const engine::Registration<ParticlePool> registration("ParticlePool", nullptr);

constexpr int slotsPerGrowth = 64;
constexpr float gravityPull = 9.81f;

const engine::Model* MeshOf(engine::Primitive shape) { return engine::ModelLibrary::current().Find(engine::NameOf(shape)); }

Color Mix(const Color& a, const Color& b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

engine::Handle<ParticlePool>& CurrentPool() {
  static engine::Handle<ParticlePool> pool;
  return pool;
}

}  // namespace

ParticlePool* ParticlePool::Existing() {
  ParticlePool* pool = CurrentPool().Get();
  // A pool whose scene is being replaced is as good as gone.
  if (!pool || pool->IsDestroyRequested() || pool->gameObject().IsDestroyRequested()) return nullptr;
  return pool;
}

ParticlePool& ParticlePool::Current() {
  if (ParticlePool* pool = Existing()) return *pool;
  engine::GameObject* holder = engine::World::current().CreateObject("Particles");
  CurrentPool() = holder->AddComponent<ParticlePool>();
  return *CurrentPool();
}

void ParticlePool::Emit(const Particles::Piece& piece) {
  // Drops zero, negative and NaN lifetimes; Show divides by this value.
  if (!(piece.lifetime > 0.0f)) return;
  if (freeSlots.empty() && static_cast<int>(slots.size()) < Particles::capacity) Grow();
  Live* entry = nullptr;
  if (!freeSlots.empty()) {
    const int slot = freeSlots.back();
    freeSlots.pop_back();
    liveIndexOfSlot[static_cast<size_t>(slot)] = static_cast<int>(live.size());
    live.push_back(Live{piece, 0.0f, slot});
    entry = &live.back();
  } else {
    // Full: an old piece makes room.
    const int slot = nextTaken;
    nextTaken = (nextTaken + 1) % static_cast<int>(slots.size());
    // Reached only when no slot is free, so every slot has a live piece and this index is valid.
    entry = &live[static_cast<size_t>(liveIndexOfSlot[static_cast<size_t>(slot)])];
    *entry = Live{piece, 0.0f, slot};
  }
  // Set on each emit because Hide clears the mesh and the slot's last piece may have had another
  // shape.
  slots[static_cast<size_t>(entry->slot)]->mesh = MeshOf(piece.shape);
  Show(*entry);
}

void ParticlePool::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;
  // No step in the loop header: a removal puts the last piece at i, and that one still has to be
  // handled in this pass.
  for (size_t i = 0; i < live.size();) {
    Live& entry = live[i];
    entry.age += dt;
    Particles::Piece& piece = entry.piece;
    if (entry.age < piece.delay) {
      ++i;
      continue;
    }
    if (entry.age >= piece.delay + piece.lifetime) {
      Hide(entry.slot);
      freeSlots.push_back(entry.slot);
      // The last piece fills the gap: of A, B, C, when A ends, C moves to index 0 and its slot is
      // pointed there. If the ended piece is itself last, this is a harmless self-copy.
      entry = live.back();
      liveIndexOfSlot[static_cast<size_t>(entry.slot)] = static_cast<int>(i);
      live.pop_back();
      continue;
    }
    piece.velocity.y -= piece.gravity * gravityPull * dt;
    // Held at 0 so a long frame stops the piece instead of reversing it: drag 2.5 over 0.5 s would
    // give a factor of -0.25.
    piece.velocity *= std::max(0.0f, 1.0f - piece.drag * dt);
    piece.position += piece.velocity * dt;
    Show(entry);
    ++i;
  }
}

void ParticlePool::Grow() {
  const int first = static_cast<int>(slots.size());
  const int count = std::min(slotsPerGrowth, Particles::capacity - first);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* holder = engine::World::current().CreateObject("Piece", &gameObject());
    auto* renderer = holder->AddComponent<engine::MeshRenderer>();
    slots.push_back(renderer);
    // Pushed highest first, so that taking from the back hands out the lowest number first: the
    // first growth gives 0, 1, 2 and so on.
    freeSlots.push_back(first + count - 1 - i);
  }
  // Room for a piece in every slot, so Emit's push_back does not reallocate.
  live.reserve(slots.size());
  liveIndexOfSlot.resize(slots.size(), -1);
}

void ParticlePool::Show(const Live& entry) const {
  const Particles::Piece& piece = entry.piece;
  engine::MeshRenderer& renderer = *slots[static_cast<size_t>(entry.slot)];
  if (entry.age < piece.delay) {
    // Only the alpha is set while waiting; position and size are written once the delay is over.
    renderer.color.a = 0.0f;
    return;
  }
  const float t = std::clamp((entry.age - piece.delay) / piece.lifetime, 0.0f, 1.0f);
  // Eases out: halfway through its life a piece has done 0.75 of its growth, while its colour is
  // at 0.5.
  const float growth = 1.0f - (1.0f - t) * (1.0f - t);
  const float size = piece.startSize + (piece.endSize - piece.startSize) * growth;
  renderer.color = Mix(piece.startColor, piece.endColor, t);
  engine::Transform& transform = renderer.transform();
  transform.localPosition = piece.position;
  Vector3 scale = piece.proportions * size;
  const float speed = glm::length(piece.velocity);
  if (piece.stretch > 0.0f && speed > 1e-3f) {
    // Primitives stand along Y: that axis follows the flight.
    transform.localRotation = glm::rotation(Vector3(0.0f, 1.0f, 0.0f), piece.velocity / speed);
    // A tracer at 160 m/s with stretch 0.012 becomes 1.92 m longer than its own size.
    scale.y += piece.stretch * speed;
  } else {
    transform.localRotation = engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  }
  transform.localScale = scale;
}

void ParticlePool::Hide(int slot) const {
  engine::MeshRenderer& renderer = *slots[static_cast<size_t>(slot)];
  renderer.mesh = nullptr;
  renderer.color.a = 0.0f;
}

}  // namespace fps
