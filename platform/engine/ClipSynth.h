#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace engine {

// Makes the built-in sounds from plain waveforms and seeded noise, so the game has sound
// without shipping recordings. The same call always makes the same samples.
class ClipSynth {
 public:
  static constexpr int sampleRate = 22050;
  static constexpr int gunCount = 6;

  enum class Wave { Sine, Triangle, Square, Saw, Noise };
  struct Note {
    float start = 0.0f;      // seconds into the clip
    float duration = 0.0f;   // seconds
    float frequency = 0.0f;  // Hz; Noise has none
    float volume = 0.0f;     // peak amplitude
    Wave wave = Wave::Sine;
    float attack = 0.01f;   // seconds of fade-in
    float release = 0.05f;  // seconds of fade-out, ending with the note
    float frequencyEnd = 0.0f;  // Hz reached at the note's end, gliding from `frequency`; 0 holds it
    float decay = 0.0f;         // seconds for the level to fall to 1/e after the attack; 0 holds it
    float vibratoRate = 0.0f;   // Hz of a sine wobble of the frequency
    float vibratoDepth = 0.0f;  // its size, as a fraction of the frequency
    float lowPass = 0.0f;       // Hz: a gentle low-pass filter's cutoff; 0 leaves the wave as it is
    unsigned seed = 1;          // which noise a Noise note plays
  };

  // Mixes the notes into a clip of `length` seconds. Every note fades in and out, so neither a
  // note nor the clip's loop point clicks; the part of a note past the end is dropped. With
  // `peak` above 0 the clip is scaled so that its loudest sample is `peak`, which keeps
  // sounds made of noise at a chosen loudness. The samples are made when first asked for.
  static std::shared_ptr<const AudioClip> Render(std::string name, float length, const std::vector<Note>& notes,
                                                 float peak = 0.0f);
  // The frequency of a MIDI note number (69 is A at 440 Hz).
  static float Frequency(int midiNote);
  // A burst of noise through a low-pass at `cutoff` Hz that starts at once and dies away over
  // `decay` seconds: cracks, clicks, thumps.
  static Note Burst(float start, float duration, float cutoff, float decay, float volume, unsigned seed);
  // A struck tone: instant attack, dying away over `decay` seconds, optionally gliding.
  static Note Strike(float start, float duration, float frequency, float decay, float volume, Wave wave = Wave::Sine,
                     float frequencyEnd = 0.0f);

  // Every built-in clip by its name (as below and as registered), with the call that makes it.
  using Maker = std::function<std::shared_ptr<const AudioClip>()>;
  static std::vector<std::pair<std::string, Maker>> BuiltIns();

  // A further built-in clip, registered beside the code that plays it (the framework's own
  // sounds): `const engine::ClipSynth::Registration hurt("player_hurt", MakeHurt);`.
  struct Registration {
    Registration(std::string name, Maker maker);
  };

  // "click": a short, soft tick for buttons.
  static std::shared_ptr<const AudioClip> Click();
  // "gunshot_0" to "gunshot_5": one distinct shot per gun. Throws std::out_of_range for
  // another number.
  static std::shared_ptr<const AudioClip> Gunshot(int gun);
  // "reload": magazine out, magazine in, the bolt.
  static std::shared_ptr<const AudioClip> Reload();
  // "reload_0" to "reload_5": each gun's own reload, as long as the gun takes for it (the
  // shotgun's is one shell going in). Throws std::out_of_range for another number.
  static std::shared_ptr<const AudioClip> GunReload(int gun);
  // "dry_fire_0" to "dry_fire_5": each gun's click when pulled with an empty magazine.
  static std::shared_ptr<const AudioClip> DryFire(int gun);
  // "knife_swing": the whoosh of a knife through the air.
  static std::shared_ptr<const AudioClip> KnifeSwing();
  // "impact_hard", "impact_metal", "impact_flesh": a bullet striking stone or wood, metal, a body.
  static std::shared_ptr<const AudioClip> ImpactHard();
  static std::shared_ptr<const AudioClip> ImpactMetal();
  static std::shared_ptr<const AudioClip> ImpactFlesh();
  // "grenade_throw": the pin and the whoosh of the throw.
  static std::shared_ptr<const AudioClip> GrenadeThrow();
  // "explosion": a crack, a boom and a rumble dying away.
  static std::shared_ptr<const AudioClip> Explosion();
  // "siren": two seconds of a wailing alarm that loops seamlessly.
  static std::shared_ptr<const AudioClip> Siren();
  // "cash_pickup": a bright two-note chime.
  static std::shared_ptr<const AudioClip> CashPickup();
  // "mine_defuse": three beeps and a low all-clear tone.
  static std::shared_ptr<const AudioClip> MineDefuse();
  // "head_shot": a sharp metallic ding.
  static std::shared_ptr<const AudioClip> HeadShot();
  // "hostage": a short rising jingle for a hostage reached.
  static std::shared_ptr<const AudioClip> Hostage();
  // "footstep": one soft step on ground.
  static std::shared_ptr<const AudioClip> Footstep();

  // "menu_music": four seconds of a small tune that loops seamlessly.
  static std::shared_ptr<const AudioClip> MenuMusic();
  // "level_music_desert": eight seconds over a drone, with hand drums, looping seamlessly.
  static std::shared_ptr<const AudioClip> DesertMusic();
  // "level_music_city": eight seconds of a driving bass and drums, looping seamlessly.
  static std::shared_ptr<const AudioClip> CityMusic();
};

}  // namespace engine
