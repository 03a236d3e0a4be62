// The built-in sounds of the player's body: being hurt, dying, taking a pickup, water.
#include "platform/engine/ClipSynth.h"

namespace fps {
namespace {

using engine::ClipSynth;
using Note = ClipSynth::Note;
using Wave = ClipSynth::Wave;

// Noise of `volume` through a low-pass at `cutoff`, dying away over `decay` seconds (0 holds it).
Note Noise(float start, float duration, float cutoff, float volume, unsigned seed, float decay = 0.0f) {
  // Burst takes the decay before the volume, the reverse of this helper's order. Both are floats,
  // so a swapped pair would still compile.
  return ClipSynth::Burst(start, duration, cutoff, decay, volume, seed);
}

// A voiced grunt: a buzzy tone falling in pitch under breath noise.
Note Voice(float start, float duration, float from, float to, float volume) {
  // The release grows with the duration: 0.14 seconds for the 0.28 second grunt of the hurt sound,
  // 0.45 for the 0.9 second one of the death. The low-pass dulls the saw wave's harsh upper
  // harmonics.
  return {.start = start, .duration = duration, .frequency = from, .volume = volume, .wave = Wave::Saw,
          .attack = 0.02f, .release = duration * 0.5f, .frequencyEnd = to, .vibratoRate = 9.0f,
          .vibratoDepth = 0.03f, .lowPass = 900.0f};
}

// The grunt, the breath and the strike all start at 0 and are heard as one blow. The grunt is the
// longest layer and ends at 0.28, inside the 0.32 second clip. The name is given to both the
// registration and the render; the two match in each clip here.
const ClipSynth::Registration hurt("player_hurt", [] {
  return ClipSynth::Render("player_hurt", 0.32f,
                           {Voice(0.0f, 0.28f, 190, 120, 0.5f), Noise(0.0f, 0.2f, 1800, 0.25f, 301, 0.08f),
                            ClipSynth::Strike(0.0f, 0.06f, 90, 0.0f, 0.4f)},
                           0.6f);
});

// The voice sinks from 170 to 70 over 0.9 seconds, lower and longer than in the hurt sound. The
// noise and strike of the fall share the start 0.95, just after the voice ends, and have to move
// together. That noise ends at 1.35, so a later start needs a longer clip than 1.4 seconds.
const ClipSynth::Registration death("player_death", [] {
  return ClipSynth::Render("player_death", 1.4f,
                           {Voice(0.0f, 0.9f, 170, 70, 0.5f), Noise(0.0f, 0.9f, 1200, 0.2f, 311, 0.4f),
                            // The body meeting the ground.
                            Noise(0.95f, 0.4f, 400, 0.6f, 312, 0.08f),
                            ClipSynth::Strike(0.95f, 0.3f, 70, 0.08f, 0.5f, Wave::Sine, 45)},
                           0.7f);
});

// Each clack is a burst of noise with a square tone. In the second one both start at 0.12, and its
// tone is lower, 950 against 1300; it ends at 0.26 of the 0.3 seconds.
const ClipSynth::Registration ammo("pickup_ammo", [] {
  // Two metallic clacks of magazines.
  return ClipSynth::Render("pickup_ammo", 0.3f,
                           {Noise(0.0f, 0.06f, 6000, 0.4f, 321, 0.01f),
                            {.duration = 0.1f, .frequency = 1300, .volume = 0.25f, .wave = Wave::Square,
                             .attack = 0.001f, .release = 0.08f, .decay = 0.02f, .lowPass = 5000},
                            Noise(0.12f, 0.08f, 5000, 0.45f, 322, 0.015f),
                            {.start = 0.12f, .duration = 0.14f, .frequency = 950, .volume = 0.25f,
                             .wave = Wave::Square, .attack = 0.001f, .release = 0.1f, .decay = 0.03f,
                             .lowPass = 4000}},
                           0.6f);
});

// Pitches are counted in semitones: 79 is 7 above 72, the fifth, and 91 is an octave above 79, a
// faint overtone that brightens it. The upper two share their start and duration and end with the
// clip, at 0.12 + 0.38 = 0.5.
const ClipSynth::Registration health("pickup_health", [] {
  // A soft rising fifth.
  return ClipSynth::Render("pickup_health", 0.5f,
                           {{.duration = 0.2f, .frequency = ClipSynth::Frequency(72), .volume = 0.3f,
                             .wave = Wave::Triangle, .attack = 0.01f, .release = 0.1f},
                            {.start = 0.12f, .duration = 0.38f, .frequency = ClipSynth::Frequency(79), .volume = 0.35f,
                             .wave = Wave::Triangle, .attack = 0.01f, .release = 0.25f},
                            {.start = 0.12f, .duration = 0.38f, .frequency = ClipSynth::Frequency(91), .volume = 0.08f,
                             .attack = 0.01f, .release = 0.25f}},
                           0.55f);
});

const ClipSynth::Registration weapon("pickup_weapon", [] {
  // The bolt worked once: back, then home.
  return ClipSynth::Render("pickup_weapon", 0.45f,
                           {Noise(0.0f, 0.1f, 3500, 0.5f, 331, 0.03f),
                            {.duration = 0.12f, .frequency = 420, .volume = 0.3f, .wave = Wave::Square,
                             .attack = 0.001f, .release = 0.1f, .decay = 0.03f, .lowPass = 2500},
                            Noise(0.2f, 0.12f, 5000, 0.6f, 332, 0.02f),
                            {.start = 0.2f, .duration = 0.2f, .frequency = 620, .volume = 0.3f, .wave = Wave::Square,
                             .attack = 0.001f, .release = 0.15f, .decay = 0.04f, .lowPass = 3000}},
                           0.65f);
});

// Two layers of noise: a bright one over the whole clip, and a duller one, cut off at 700, that
// enters 0.02 seconds later and gives the splash its weight.
const ClipSynth::Registration splash("water_splash", [] {
  return ClipSynth::Render("water_splash", 0.9f,
                           {Noise(0.0f, 0.9f, 2500, 0.6f, 341, 0.25f), Noise(0.02f, 0.6f, 700, 0.5f, 342, 0.2f),
                            ClipSynth::Strike(0.0f, 0.2f, 140, 0.0f, 0.3f, Wave::Sine, 60)},
                           0.7f);
});

const ClipSynth::Registration underwater("underwater", [] {
  // A dull rumble that breathes slowly; the notes span the whole clip so it loops without a seam.
  const float length = 2.4f;
  // The vibrato makes about one sway per loop, 0.42 * 2.4 = 1.008, so the pitch ends near where it
  // began. A new length needs a new vibratoRate to keep that.
  return ClipSynth::Render("underwater", length,
                           {{.duration = length, .volume = 0.5f, .wave = Wave::Noise, .attack = 0.3f, .release = 0.3f,
                             .lowPass = 220, .seed = 351},
                            {.duration = length, .frequency = 55, .volume = 0.2f, .attack = 0.3f, .release = 0.3f,
                             .vibratoRate = 0.42f, .vibratoDepth = 0.2f}},
                           0.35f);
});

}  // namespace
}  // namespace fps
