/*
 * Plays one-shot sounds at world positions from a pool of reused sources. PlayClipAt finds or
 * creates the pool object, takes a source from FreeSource and sets it up afresh, since it may
 * still carry the settings of its last sound. A static handle remembers the pool between calls.
 */
#include "platform/fps/AudioPool.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"

namespace fps {
namespace {

const engine::Registration<AudioPool> registration("AudioPool", nullptr);

engine::Handle<AudioPool>& CurrentPool() {
  static engine::Handle<AudioPool> pool;
  return pool;
}

AudioPool* Existing() {
  AudioPool* pool = CurrentPool().Get();
  // A pool already marked for destruction counts as gone, so the next sound creates a new one
  // instead of playing on a dying object.
  if (!pool || pool->IsDestroyRequested() || pool->gameObject().IsDestroyRequested()) return nullptr;
  return pool;
}

}  // namespace

void AudioPool::PlayClipAt(std::shared_ptr<const engine::AudioClip> clip, const engine::Vector3& position,
                           float volume, float pitch, float minDistance, float maxDistance) {
  if (!clip || !engine::World::exists()) return;
  AudioPool* pool = Existing();
  if (!pool) {
    pool = engine::World::current().CreateObject("AudioPool")->AddComponent<AudioPool>();
    CurrentPool() = pool;
  }
  engine::AudioSource& source = pool->FreeSource();
  // The source may still be playing when FreeSource had to take a busy one.
  source.Stop();
  source.transform().SetPosition(position);
  source.clip = std::move(clip);
  source.volume = volume;
  source.pitch = pitch;
  source.spatialBlend = 1.0f;
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  source.loop = false;
  source.mute = false;
  source.Play();
}

std::vector<engine::AudioSource*> AudioPool::Sources() {
  const AudioPool* pool = engine::World::exists() ? Existing() : nullptr;
  return pool ? pool->sources : std::vector<engine::AudioSource*>{};
}

engine::AudioSource& AudioPool::FreeSource() {
  for (size_t i = 0; i < sources.size(); ++i) {
    // With 4 sources and next at 2 the search visits 2, 3, 0, 1. An empty pool skips the loop, and
    // with it the modulo by zero.
    engine::AudioSource* source = sources[(next + i) % sources.size()];
    if (!source->isPlaying()) {
      next = (next + i + 1) % sources.size();
      return *source;
    }
  }
  if (sources.size() < static_cast<size_t>(capacity)) {
    // A child of the pool, so the source goes when the pool object does and the raw pointers in
    // the list don't outlive it.
    engine::GameObject* holder = engine::World::current().CreateObject("Source", &gameObject());
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    sources.push_back(source);
    return *source;
  }
  // Every source busy: the one after the last taken has been playing longest.
  engine::AudioSource* oldest = sources[next];
  // The pool is at capacity here, so the size is not zero; stepping on spreads repeated takeovers
  // over all the sources.
  next = (next + 1) % sources.size();
  return *oldest;
}

}  // namespace fps
