#include "platform/audio/SceneMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/AudioLowPass.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace audio {

SceneMixer::SceneMixer(int outputRate) : mixer(outputRate) {}

std::optional<Listener> SceneMixer::ListenerOf(const engine::World& world) {
  const std::vector<engine::GameObject*> cameras = world.FindGameObjectsWithTag("MainCamera");
  if (cameras.empty()) return std::nullopt;
  const engine::Transform& view = cameras.front()->transform;
  const auto* lowPass = cameras.front()->GetComponent<engine::AudioLowPass>();
  const float cutoff = lowPass && lowPass->isActiveAndEnabled() ? lowPass->cutoffFrequency : 0.0f;
  return Listener{view.position(), view.right(), cutoff};
}

std::vector<Voice> SceneMixer::Voices(const engine::World& world, float frameSeconds) {
  const std::optional<Listener> listener = ListenerOf(world);
  const double seconds = std::clamp(frameSeconds, 0.0f, longestFrame);
  std::vector<Voice> voices;
  for (const engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>()) {
    // A pitch of 0 or less holds the source still: nothing moves, nothing sounds.
    if (!source->isPlaying() || source->mute || source->pitch <= 0.0f) continue;
    const StereoGain gain = Spatial::Gain(*source, listener);
    const double speed = source->pitch;
    const double span = seconds * speed;  // clip seconds the source moved through
    // A place of 0 is a sound started in this frame, after the sources moved on: it starts
    // sounding with the next frame.
    if (source->isClipPlaying() && source->clip && source->time() > 0.0f) {
      voices.push_back({source->clip, source->time() - span, speed, source->loop, gain.left, gain.right});
    }
    for (const engine::AudioSource::OneShot& shot : source->oneShots()) {
      if (shot.position <= 0.0) continue;
      voices.push_back({shot.clip, shot.position - span, speed, false, gain.left * shot.volumeScale,
                        gain.right * shot.volumeScale});
    }
  }
  return voices;
}

std::vector<float> SceneMixer::MixFrame(const engine::World& world, float frameSeconds, float stretch) {
  // The first output frame due now fell a fraction (the carry) before this frame began, so
  // each voice starts that much earlier: frame to frame, the clips join without a step.
  const double early = carry;
  const double exact = carry + std::clamp(frameSeconds, 0.0f, longestFrame) * mixer.outputRate() * stretch;
  const double frames = std::floor(exact);
  carry = exact - frames;
  std::vector<Voice> voices = Voices(world, frameSeconds);
  for (Voice& voice : voices) {
    voice.speed /= stretch;
    voice.start -= early * voice.speed / mixer.outputRate();
  }
  std::vector<float> stereo = mixer.Render(voices, static_cast<size_t>(frames));
  const std::optional<Listener> listener = ListenerOf(world);
  Filter(stereo, listener ? listener->lowPassCutoff : 0.0f);
  return stereo;
}

void SceneMixer::Filter(std::vector<float>& stereo, float cutoff) {
  if (stereo.size() < 2) return;
  if (!(cutoff > 0.0f)) {
    lowLeft = stereo[stereo.size() - 2];
    lowRight = stereo.back();
    return;
  }
  // One pole: each sample moves the output part of the way towards it.
  const float share = 1.0f - std::exp(-2.0f * 3.14159265f * cutoff / static_cast<float>(mixer.outputRate()));
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    lowLeft += share * (stereo[i] - lowLeft);
    lowRight += share * (stereo[i + 1] - lowRight);
    stereo[i] = lowLeft;
    stereo[i + 1] = lowRight;
  }
}

}  // namespace audio
