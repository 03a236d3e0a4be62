/*
 * Builds sounds from lists of notes. Render returns a clip that carries a function; when it runs,
 * AddNote mixes each note into one buffer, which is then scaled and clamped. Within a note,
 * Oscillate makes the raw wave, a low-pass smooths it and Envelope shapes its level. BuiltIns
 * pairs clip names with the functions that make them and appends those added by Registration
 * objects, so it lists only the ones constructed before the call.
 */
#include "platform/engine/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Noise that is the same on every machine: a 32-bit xorshift, mapped to -1..1.
float NextNoise(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state / 2147483647.5 - 1.0);
}

// `phase` counts cycles.
float Oscillate(ClipSynth::Wave wave, double phase, std::uint32_t& noise) {
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case ClipSynth::Wave::Sine: return static_cast<float>(std::sin(twoPi * phase));
    // In step with the sine: from 0 up to 1, down to -1 and back.
    case ClipSynth::Wave::Triangle:
      // Three straight pieces: cycle 0.25 gives 1, 0.5 gives 0 and 0.75 gives -1.
      return static_cast<float>(cycle < 0.25 ? 4.0 * cycle : cycle < 0.75 ? 2.0 - 4.0 * cycle : 4.0 * cycle - 4.0);
    case ClipSynth::Wave::Square: return cycle < 0.5 ? 1.0f : -1.0f;
    // Starts at 0 like the sine, rising.
    case ClipSynth::Wave::Saw: return static_cast<float>(cycle < 0.5 ? 2.0 * cycle : 2.0 * cycle - 2.0);
    case ClipSynth::Wave::Noise: return NextNoise(noise);
  }
  return 0.0f;
}

// Takes the lower of the two ramps, so a note too short for both never reaches full level: with a
// duration of 0.1 and both fades 0.08, they meet at 0.625. The clamp silences a sample that
// rounding puts just outside the note.
float Envelope(const ClipSynth::Note& note, float t) {
  const float in = note.attack > 0.0f ? t / note.attack : 1.0f;
  const float out = note.release > 0.0f ? (note.duration - t) / note.release : 1.0f;
  const float fade = std::clamp(std::min(in, out), 0.0f, 1.0f);
  if (note.decay <= 0.0f || t <= note.attack) return fade;
  return fade * std::exp(-(t - note.attack) / note.decay);
}

void AddNote(const ClipSynth::Note& note, std::vector<float>& samples) {
  const size_t total = samples.size();
  // A note with a negative start enters at sample 0 with its envelope already under way, because t
  // below still counts from note.start.
  const auto first = static_cast<size_t>(std::max(0.0f, note.start) * ClipSynth::sampleRate);
  const auto end =
      std::min(total, static_cast<size_t>(std::max(0.0f, note.start + note.duration) * ClipSynth::sampleRate));
  // The glide is exponential, so equal times cover equal musical intervals: 400 to 100 Hz over one
  // second passes 200 Hz halfway. A missing frequency or duration gives 0, which holds the pitch
  // and avoids a bad logarithm or division.
  const double glide = note.frequencyEnd > 0.0f && note.frequency > 0.0f && note.duration > 0.0f
                           ? std::log(static_cast<double>(note.frequencyEnd) / note.frequency) / note.duration
                           : 0.0;
  // A one-pole low-pass: each output moves a fixed share of the way to the input.
  const float share = note.lowPass > 0.0f
                          ? static_cast<float>(1.0 - std::exp(-twoPi * note.lowPass / ClipSynth::sampleRate))
                          : 1.0f;
  // The xorshift never leaves a state of 0, which would turn noise into a constant, so seed 0
  // plays as seed 1.
  std::uint32_t noise = note.seed == 0 ? 1u : note.seed;
  double phase = 0.0;
  float filtered = 0.0f;
  for (size_t i = first; i < end; ++i) {
    const float t = static_cast<float>(i) / ClipSynth::sampleRate - note.start;
    double frequency = glide != 0.0 ? note.frequency * std::exp(glide * t) : note.frequency;
    if (note.vibratoRate > 0.0f) frequency *= 1.0 + note.vibratoDepth * std::sin(twoPi * note.vibratoRate * t);
    // At a 2500 Hz cutoff share is about 0.51, so each sample closes half the gap; a share of 1
    // passes the wave through unchanged.
    filtered += share * (Oscillate(note.wave, phase, noise) - filtered);
    // Adding up the phase keeps the wave continuous while glide and vibrato change the frequency;
    // frequency times t would make it jump.
    phase += frequency / ClipSynth::sampleRate;
    samples[i] += note.volume * Envelope(note, t) * filtered;
  }
}

}  // namespace

std::shared_ptr<const AudioClip> ClipSynth::Render(std::string name, float length, const std::vector<Note>& notes,
                                                   float peak) {
  // The count is settled now so that the clip can be given its size without any samples. The notes
  // are captured by copy, because the function may run after the caller's list is gone.
  const auto count = static_cast<size_t>(std::max(0.0f, length) * sampleRate);
  // Synthesised when first heard, not when a scene names the clip.
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, count, [count, notes, peak] {
    std::vector<float> samples(count, 0.0f);
    for (const Note& note : notes) AddNote(note, samples);
    float loudest = 0.0f;
    for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
    // With a peak of 0.8 and a loudest sample of 2.5, everything is scaled by 0.32. A silent clip
    // skips the division, and without a peak only the clamp limits the mix.
    const float scale = peak > 0.0f && loudest > 0.0f ? peak / loudest : 1.0f;
    for (float& sample : samples) sample = std::clamp(sample * scale, -1.0f, 1.0f);
    return samples;
  });
}

// Twelve semitones double the frequency, so note 81 gives 880 Hz.
float ClipSynth::Frequency(int midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

namespace {

// A function's static is made on first use, so Registration objects in other source files can add
// to it whatever order they are initialised in.
std::vector<std::pair<std::string, ClipSynth::Maker>>& Registered() {
  static std::vector<std::pair<std::string, ClipSynth::Maker>> clips;
  return clips;
}

}  // namespace

ClipSynth::Registration::Registration(std::string name, Maker maker) {
  Registered().emplace_back(std::move(name), std::move(maker));
}

// The attack of half a millisecond is about 11 samples, which sounds immediate without a jump from
// zero. The release takes the last 30% of the note, bringing a slow decay down to silence.
ClipSynth::Note ClipSynth::Burst(float start, float duration, float cutoff, float decay, float volume, unsigned seed) {
  return {.start = start, .duration = duration, .volume = volume, .wave = Wave::Noise, .attack = 0.0005f,
          .release = duration * 0.3f, .decay = decay, .lowPass = cutoff, .seed = seed};
}

ClipSynth::Note ClipSynth::Strike(float start, float duration, float frequency, float decay, float volume, Wave wave,
                                  float frequencyEnd) {
  return {.start = start, .duration = duration, .frequency = frequency, .volume = volume, .wave = wave,
          .attack = 0.001f, .release = duration * 0.3f, .frequencyEnd = frequencyEnd, .decay = decay};
}

std::vector<std::pair<std::string, ClipSynth::Maker>> ClipSynth::BuiltIns() {
  std::vector<std::pair<std::string, Maker>> clips = {
      {"click", Click},
      {"reload", Reload},
      {"grenade_throw", GrenadeThrow},
      {"explosion", Explosion},
      {"siren", Siren},
      {"cash_pickup", CashPickup},
      {"mine_defuse", MineDefuse},
      {"head_shot", HeadShot},
      {"hostage", Hostage},
      {"footstep", Footstep},
      {"menu_music", MenuMusic},
      {"level_music_desert", DesertMusic},
      {"level_music_city", CityMusic},
      {"knife_swing", KnifeSwing},
      {"impact_hard", ImpactHard},
      {"impact_metal", ImpactMetal},
      {"impact_flesh", ImpactFlesh}};
  // Each function captures its gun number by value, since it is called after the loop variable has
  // gone.
  for (int gun = 0; gun < gunCount; ++gun) {
    clips.emplace_back("gunshot_" + std::to_string(gun), [gun] { return Gunshot(gun); });
    clips.emplace_back("reload_" + std::to_string(gun), [gun] { return GunReload(gun); });
    clips.emplace_back("dry_fire_" + std::to_string(gun), [gun] { return DryFire(gun); });
  }
  clips.insert(clips.end(), Registered().begin(), Registered().end());
  return clips;
}

// Attack and release add up to the whole duration, so each partial peaks after 1 ms and then falls
// steadily to nothing. No peak is passed, so the volumes stand as written.
std::shared_ptr<const AudioClip> ClipSynth::Click() {
  // A high partial for the tick and a lower one for body, both dying away at once.
  return Render("click", 0.04f,
                {{.duration = 0.035f, .frequency = 1800.0f, .volume = 0.22f, .attack = 0.001f, .release = 0.034f},
                 {.duration = 0.035f,
                  .frequency = 700.0f,
                  .volume = 0.1f,
                  .wave = Wave::Triangle,
                  .attack = 0.001f,
                  .release = 0.034f}});
}

}  // namespace engine
