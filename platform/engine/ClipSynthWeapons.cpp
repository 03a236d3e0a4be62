// The player's weapons beyond their shots: reloads, dry clicks, the knife, bullet impacts.
#include <stdexcept>
#include <string>

#include "platform/engine/ClipSynth.h"

namespace engine {
namespace {

using Note = ClipSynth::Note;
using Wave = ClipSynth::Wave;

// When a gun's reload makes its three sounds, as fractions of the clip, and how high it sounds:
// a small gun's parts click higher than a rifle's.
struct ReloadVoice {
  float length;  // seconds: the gun's reload time
  float pitch;
  float out, in, bolt;
};

// In the armory's order; the shotgun (4) loads shell by shell and has a voice of its own.
constexpr ReloadVoice reloadVoices[ClipSynth::gunCount] = {
    {1.3f, 1.35f, 0.12f, 0.55f, 0.8f},  {1.9f, 1.15f, 0.1f, 0.5f, 0.78f}, {2.1f, 1.0f, 0.1f, 0.5f, 0.8f},
    {2.4f, 0.85f, 0.12f, 0.55f, 0.82f}, {0.5f, 0.9f, 0.0f, 0.0f, 0.0f},  {2.5f, 0.75f, 0.08f, 0.5f, 0.85f},
};

void CheckGun(int gun, const char* what) {
  if (gun < 0 || gun >= ClipSynth::gunCount) {
    throw std::out_of_range(std::string("no ") + what + " " + std::to_string(gun) + " (guns 0 to " +
                            std::to_string(ClipSynth::gunCount - 1) + ")");
  }
}

}  // namespace

std::shared_ptr<const AudioClip> ClipSynth::GunReload(int gun) {
  CheckGun(gun, "reload");
  const std::string name = "reload_" + std::to_string(gun);
  const ReloadVoice& v = reloadVoices[gun];
  const auto seed = static_cast<unsigned>(301 + 13 * gun);
  if (gun == 4) {
    // A shell pushed into the tube: a soft scrape and a firm click home.
    return Render(name, v.length,
                  {Burst(0.05f, 0.12f, 1800, 0.04f, 0.35f, seed), Burst(0.2f, 0.08f, 2600, 0.015f, 0.8f, seed + 1),
                   Strike(0.2f, 0.1f, 520, 0.025f, 0.3f, Wave::Triangle)},
                  0.55f);
  }
  const float p = v.pitch;
  const float out = v.out * v.length, in = v.in * v.length, bolt = v.bolt * v.length;
  return Render(name, v.length,
                {// The magazine comes out: a dull click and the scrape of it sliding.
                 Burst(out, 0.12f, 2500 * p, 0.02f, 0.6f, seed), Strike(out, 0.1f, 850 * p, 0.015f, 0.2f, Wave::Square),
                 Burst(out + 0.05f, 0.2f, 1200 * p, 0.06f, 0.15f, seed + 1),
                 // The new one goes in: a firmer, lower clack.
                 Burst(in, 0.15f, 1800 * p, 0.03f, 0.8f, seed + 2),
                 Strike(in, 0.12f, 420 * p, 0.03f, 0.3f, Wave::Triangle),
                 // The bolt or slide: a quick metallic run and its stop.
                 Burst(bolt, 0.08f, 5000 * p, 0.03f, 0.35f, seed + 3),
                 Strike(bolt, 0.1f, 1300 * p, 0.04f, 0.15f, Wave::Sine, 700 * p),
                 Burst(bolt + 0.08f, 0.12f, 3000 * p, 0.02f, 0.7f, seed + 4)},
                0.6f);
}

std::shared_ptr<const AudioClip> ClipSynth::DryFire(int gun) {
  CheckGun(gun, "dry fire");
  const float p = reloadVoices[gun].pitch;
  return Render("dry_fire_" + std::to_string(gun), 0.12f,
                {Burst(0.0f, 0.06f, 6000 * p, 0.006f, 0.6f, static_cast<unsigned>(401 + gun)),
                 Strike(0.0f, 0.08f, 1900 * p, 0.012f, 0.35f, Wave::Triangle)},
                0.45f);
}

std::shared_ptr<const AudioClip> ClipSynth::KnifeSwing() {
  return Render("knife_swing", 0.32f,
                {{.start = 0.0f, .duration = 0.3f, .volume = 0.8f, .wave = Wave::Noise, .attack = 0.08f,
                  .release = 0.18f, .lowPass = 2400, .seed = 501},
                 {.start = 0.02f, .duration = 0.26f, .frequency = 900, .volume = 0.06f, .attack = 0.06f,
                  .release = 0.15f, .frequencyEnd = 500}},
                0.5f);
}

std::shared_ptr<const AudioClip> ClipSynth::ImpactHard() {
  // A thwack and a little spray of grit.
  return Render("impact_hard", 0.3f,
                {Burst(0.0f, 0.3f, 900, 0.05f, 0.8f, 511), Burst(0.0f, 0.1f, 4500, 0.015f, 0.5f, 512),
                 Burst(0.03f, 0.2f, 7000, 0.04f, 0.12f, 513)},
                0.6f);
}

std::shared_ptr<const AudioClip> ClipSynth::ImpactMetal() {
  // A ping: partials off the harmonic series ring like struck steel.
  return Render("impact_metal", 0.45f,
                {Burst(0.0f, 0.04f, 8000, 0.006f, 0.5f, 521), Strike(0.0f, 0.45f, 1650, 0.12f, 0.4f),
                 Strike(0.0f, 0.4f, 2730, 0.08f, 0.25f), Strike(0.0f, 0.2f, 4100, 0.03f, 0.12f)},
                0.55f);
}

std::shared_ptr<const AudioClip> ClipSynth::ImpactFlesh() {
  // A dull, wet thud.
  return Render("impact_flesh", 0.22f,
                {Burst(0.0f, 0.22f, 450, 0.05f, 0.9f, 531), Strike(0.0f, 0.15f, 140, 0.04f, 0.5f, Wave::Sine, 70)},
                0.55f);
}

}  // namespace engine
