/*
 * Keeps track of playback as positions in seconds, which each frame's real time, scaled by pitch,
 * moves forward. Play, PlayOneShot, Pause, UnPause and Stop call CatchUp before they change
 * anything, so the frame's time is applied under the old state. The frame number stored there
 * makes that time count once, however many of them run in a frame.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

const Registration<AudioSource> registration("AudioSource", [](TypeBuilder<AudioSource>& type) {
  type.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
});

}  // namespace

void AudioSource::Play() {
  CatchUp();
  if (!clip) {
    Log("AudioSource on \"" + gameObject().Path() + "\": Play without a clip");
    return;
  }
  clipPlaying = true;
  // One flag holds both the clip and the one-shots, so restarting the clip also lets paused
  // one-shots go on.
  paused = false;
  position = 0.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
  CatchUp();
  // A null shot must stay out of the list, because Advance reads each shot's length unchecked.
  if (shot) shots.push_back(OneShot{std::move(shot), volumeScale, 0.0});
}

void AudioSource::Pause() {
  CatchUp();
  paused = true;
}

void AudioSource::UnPause() {
  CatchUp();
  paused = false;
}

void AudioSource::Stop() {
  CatchUp();
  clipPlaying = false;
  paused = false;
  position = 0.0;
  shots.clear();
}

bool AudioSource::isPlaying() const { return !paused && (clipPlaying || !shots.empty()); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() { CatchUp(); }

void AudioSource::CatchUp() {
  const long long frame = Time::frameCount();
  // A sound started earlier in this frame stays at 0, since the later Update returns here.
  if (frame == syncedFrame) return;
  syncedFrame = frame;
  // A live source catches up in every Update, so only the current frame can be missing.
  Advance(Time::unscaledDeltaTime());
}

void AudioSource::Advance(double seconds) {
  if (paused) return;
  const double step = seconds * std::max(0.0f, pitch);
  if (clipPlaying) {
    position += step;
    // Without a clip the length is 0, which ends playback below, even when looping.
    const double length = clip ? clip->length() : 0.0;
    if (position >= length) {
      if (loop && length > 0.0) {
        // Keeps the overshoot so the loop stays in time: 2.1 s into a 2 s clip becomes 0.1 s.
        position = std::fmod(position, length);
      } else {
        clipPlaying = false;
        position = 0.0;
      }
    }
  }
  for (OneShot& shot : shots) shot.position += step;
  std::erase_if(shots, [](const OneShot& shot) { return shot.position >= shot.clip->length(); });
}

}  // namespace engine
