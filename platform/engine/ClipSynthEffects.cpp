#include <stdexcept>
#include <string>

#include "platform/engine/ClipSynth.h"

namespace engine {
namespace {

using Note = ClipSynth::Note;
using Wave = ClipSynth::Wave;

// What makes one gun sound like itself: a sharp crack, the blast's body, a low thump and the
// echo of the report.
struct GunVoice {
  float length;
  float crackCutoff, crackDecay;
  float bodyCutoff, bodyDecay;
  float thumpFrom, thumpTo, thumpDecay;
  float echoDecay, echoVolume;
  float peak;
};

// In the armory's order: pistol, submachine gun, assault rifle, battle rifle, shotgun, sniper rifle.
constexpr GunVoice gunVoices[ClipSynth::gunCount] = {
    {0.35f, 6000, 0.012f, 1600, 0.06f, 190, 70, 0.05f, 0.10f, 0.15f, 0.8f},
    {0.25f, 7500, 0.008f, 2400, 0.04f, 240, 100, 0.035f, 0.06f, 0.10f, 0.72f},
    {0.45f, 8000, 0.015f, 1300, 0.09f, 160, 55, 0.07f, 0.15f, 0.20f, 0.85f},
    {0.40f, 6500, 0.012f, 1100, 0.08f, 100, 45, 0.07f, 0.12f, 0.20f, 0.9f},
    {0.70f, 4500, 0.025f, 700, 0.18f, 110, 40, 0.13f, 0.25f, 0.30f, 0.95f},
    {0.90f, 9000, 0.020f, 1000, 0.12f, 130, 35, 0.10f, 0.35f, 0.35f, 0.95f},
};

}  // namespace

std::shared_ptr<const AudioClip> ClipSynth::Gunshot(int gun) {
  if (gun < 0 || gun >= gunCount) {
    throw std::out_of_range("no gunshot " + std::to_string(gun) + " (guns 0 to " + std::to_string(gunCount - 1) + ")");
  }
  const GunVoice& v = gunVoices[gun];
  const auto seed = static_cast<unsigned>(101 + 17 * gun);
  return Render("gunshot_" + std::to_string(gun), v.length,
                {Burst(0.0f, v.length, v.crackCutoff, v.crackDecay, 0.5f, seed),
                 Burst(0.0f, v.length, v.bodyCutoff, v.bodyDecay, 0.8f, seed + 1),
                 Strike(0.0f, v.length, v.thumpFrom, v.thumpDecay, 0.5f, Wave::Sine, v.thumpTo),
                 Burst(0.02f, v.length - 0.02f, 500, v.echoDecay, v.echoVolume, seed + 2)},
                v.peak);
}

std::shared_ptr<const AudioClip> ClipSynth::Reload() {
  return Render("reload", 0.8f,
                {// The magazine comes out: a dull click.
                 Burst(0.02f, 0.12f, 2500, 0.02f, 0.6f, 7), Strike(0.02f, 0.1f, 850, 0.015f, 0.2f, Wave::Square),
                 // The new one goes in: a firmer, lower clack.
                 Burst(0.35f, 0.15f, 1800, 0.03f, 0.8f, 8), Strike(0.35f, 0.12f, 420, 0.03f, 0.3f, Wave::Triangle),
                 // The bolt: a quick metallic slide and its stop.
                 Burst(0.58f, 0.08f, 5000, 0.03f, 0.35f, 9), Strike(0.58f, 0.1f, 1300, 0.04f, 0.15f, Wave::Sine, 700),
                 Burst(0.66f, 0.12f, 3000, 0.02f, 0.7f, 10)},
                0.6f);
}

std::shared_ptr<const AudioClip> ClipSynth::GrenadeThrow() {
  return Render("grenade_throw", 0.5f,
                {// The pin: a small bright ting.
                 Strike(0.0f, 0.12f, 2500, 0.04f, 0.3f), Strike(0.0f, 0.1f, 3700, 0.03f, 0.15f),
                 // The arm's swing: noise that swells and fades.
                 {.start = 0.08f, .duration = 0.42f, .volume = 0.8f, .wave = Wave::Noise, .attack = 0.15f,
                  .release = 0.25f, .lowPass = 1200, .seed = 21}},
                0.6f);
}

std::shared_ptr<const AudioClip> ClipSynth::Explosion() {
  constexpr float length = 2.0f;
  return Render("explosion", length,
                {Burst(0.0f, 0.4f, 5000, 0.05f, 0.5f, 31), Burst(0.0f, length, 900, 0.35f, 0.9f, 32),
                 Burst(0.01f, length - 0.01f, 250, 0.8f, 1.0f, 33),
                 Strike(0.0f, 1.2f, 80, 0.3f, 0.8f, Wave::Sine, 30)},
                0.95f);
}

std::shared_ptr<const AudioClip> ClipSynth::Siren() {
  // A wail that sweeps up and down once a second. Both loop cycles are whole cycles of the
  // wave, and the wobble averages out over each second, so the end meets the start.
  constexpr float length = 2.0f;
  const Note wail{.duration = length, .frequency = 900, .volume = 0.35f, .wave = Wave::Triangle, .attack = 0.0f,
                  .release = 0.0f, .vibratoRate = 1.0f, .vibratoDepth = 0.35f};
  Note body = wail;
  body.frequency = 450;
  body.volume = 0.2f;
  body.wave = Wave::Sine;
  return Render("siren", length, {wail, body});
}

std::shared_ptr<const AudioClip> ClipSynth::CashPickup() {
  return Render("cash_pickup", 0.45f,
                {Burst(0.0f, 0.05f, 7000, 0.01f, 0.2f, 41), Strike(0.0f, 0.2f, Frequency(83), 0.1f, 0.35f),
                 Strike(0.0f, 0.2f, Frequency(83) * 2, 0.05f, 0.1f), Strike(0.07f, 0.38f, Frequency(88), 0.15f, 0.4f),
                 Strike(0.07f, 0.38f, Frequency(88) * 2, 0.08f, 0.12f, Wave::Triangle)},
                0.6f);
}

std::shared_ptr<const AudioClip> ClipSynth::MineDefuse() {
  std::vector<Note> notes;
  for (int beep = 0; beep < 3; ++beep) {
    notes.push_back({.start = beep * 0.12f, .duration = 0.06f, .frequency = 1200, .volume = 0.15f,
                     .wave = Wave::Square, .attack = 0.003f, .release = 0.01f, .lowPass = 4000});
  }
  notes.push_back(Burst(0.36f, 0.05f, 3000, 0.01f, 0.3f, 51));
  notes.push_back({.start = 0.4f, .duration = 0.3f, .frequency = 660, .volume = 0.35f, .wave = Wave::Triangle,
                   .attack = 0.01f, .release = 0.15f});
  notes.push_back({.start = 0.4f, .duration = 0.3f, .frequency = 330, .volume = 0.2f, .attack = 0.01f,
                   .release = 0.15f});
  return Render("mine_defuse", 0.7f, notes, 0.55f);
}

std::shared_ptr<const AudioClip> ClipSynth::HeadShot() {
  // Partials a little off the harmonic series ring like struck metal.
  return Render("head_shot", 0.5f,
                {Burst(0.0f, 0.03f, 8000, 0.005f, 0.3f, 61), Strike(0.0f, 0.5f, 1760, 0.18f, 0.5f),
                 Strike(0.0f, 0.45f, 2660, 0.12f, 0.3f), Strike(0.0f, 0.3f, 4410, 0.05f, 0.15f)},
                0.7f);
}

std::shared_ptr<const AudioClip> ClipSynth::Hostage() {
  // C, E, G and the C above, the last one held.
  const int tones[] = {72, 76, 79, 84};
  std::vector<Note> notes;
  for (int i = 0; i < 4; ++i) {
    const float start = i * 0.12f;
    const float duration = i == 3 ? 0.9f - start : 0.16f;
    notes.push_back({.start = start, .duration = duration, .frequency = Frequency(tones[i]), .volume = 0.35f,
                     .wave = Wave::Triangle, .attack = 0.005f, .release = duration * 0.5f, .decay = 0.25f});
    notes.push_back({.start = start, .duration = duration, .frequency = Frequency(tones[i] - 12), .volume = 0.15f,
                     .attack = 0.005f, .release = duration * 0.5f, .decay = 0.25f});
  }
  return Render("hostage", 0.9f, notes, 0.55f);
}

std::shared_ptr<const AudioClip> ClipSynth::Footstep() {
  return Render("footstep", 0.18f,
                {Burst(0.0f, 0.18f, 600, 0.03f, 0.7f, 71), Strike(0.0f, 0.12f, 110, 0.03f, 0.4f, Wave::Sine, 70),
                 Burst(0.005f, 0.08f, 3000, 0.01f, 0.15f, 72)},
                0.5f);
}

}  // namespace engine
