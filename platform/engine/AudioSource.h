#pragma once
#include <memory>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {

// A sound player on an object. It keeps what a mixer needs: the clip, the settings, whether
// it plays and where it is in the clip, and the one-shot sounds still sounding. Playback runs
// on real time, so sounds go on while the game is paused at time scale 0. Headless, nothing
// is heard.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  // Playback speed: 2 plays twice as fast (and an octave higher); 0 or less holds it still.
  float pitch = 1.0f;
  bool loop = false;
  // Starts the clip each time the source is enabled.
  bool playOnAwake = true;
  bool mute = false;
  // 0 is heard the same everywhere, 1 fades with distance between minDistance and maxDistance.
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  // A sound started by PlayOneShot: it plays to its end beside the clip and any others.
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1.0f;
    double position = 0.0;
  };

  // Starts the clip from its beginning.
  void Play();
  void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
  // Holds the clip and the one-shots where they are, until UnPause.
  void Pause();
  void UnPause();
  // Ends the clip (back to its beginning) and the one-shots.
  void Stop();

  // The clip or a one-shot is sounding (not paused).
  bool isPlaying() const;
  // The clip itself is sounding (not paused), whether or not one-shots sound beside it.
  bool isClipPlaying() const { return clipPlaying && !paused; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(position); }
  const std::vector<OneShot>& oneShots() const { return shots; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Applies the real time of the current frame once, before anything changes in that frame,
  // so the result does not depend on whether this source's Update came first.
  void CatchUp();
  void Advance(double seconds);

  bool clipPlaying = false;
  bool paused = false;
  double position = 0.0;
  std::vector<OneShot> shots;
  long long syncedFrame = -1;
};

}  // namespace engine
