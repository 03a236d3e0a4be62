#include "platform/engine/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float Oscillate(ClipSynth::Wave wave, double phase) {
  const double angle = 2.0 * std::numbers::pi * phase;
  switch (wave) {
    case ClipSynth::Wave::Sine: return static_cast<float>(std::sin(angle));
    case ClipSynth::Wave::Triangle: return static_cast<float>(2.0 / std::numbers::pi * std::asin(std::sin(angle)));
  }
  return 0.0f;
}

float Envelope(const ClipSynth::Note& note, float t) {
  const float in = note.attack > 0.0f ? t / note.attack : 1.0f;
  const float out = note.release > 0.0f ? (note.duration - t) / note.release : 1.0f;
  return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<const AudioClip> ClipSynth::Render(std::string name, float length, const std::vector<Note>& notes) {
  const auto total = static_cast<size_t>(std::max(0.0f, length) * sampleRate);
  std::vector<float> samples(total, 0.0f);
  for (const Note& note : notes) {
    const auto first = static_cast<size_t>(std::max(0.0f, note.start) * sampleRate);
    const auto end = std::min(total, static_cast<size_t>(std::max(0.0f, note.start + note.duration) * sampleRate));
    for (size_t i = first; i < end; ++i) {
      const float t = static_cast<float>(i) / sampleRate - note.start;
      samples[i] += note.volume * Envelope(note, t) * Oscillate(note.wave, static_cast<double>(note.frequency) * t);
    }
  }
  for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

float ClipSynth::Frequency(int midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f); }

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

std::shared_ptr<const AudioClip> ClipSynth::MenuMusic() {
  // A minor, F, C and G, one second each: a bass note, a soft chord and a line of eighths.
  constexpr float bar = 1.0f;
  constexpr float eighth = 0.25f;
  const int roots[] = {45, 41, 48, 43};
  const int chords[][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
  const int melody[] = {69, 72, 76, 72, 65, 69, 72, 77, 67, 72, 76, 72, 67, 71, 74, 71};
  std::vector<Note> notes;
  for (int i = 0; i < 4; ++i) {
    const float start = i * bar;
    notes.push_back({.start = start, .duration = bar, .frequency = Frequency(roots[i]), .volume = 0.2f,
                     .attack = 0.02f, .release = 0.2f});
    for (int tone : chords[i]) {
      notes.push_back({.start = start, .duration = bar, .frequency = Frequency(tone), .volume = 0.05f,
                       .wave = Wave::Triangle, .attack = 0.05f, .release = 0.3f});
    }
  }
  for (int i = 0; i < 16; ++i) {
    notes.push_back({.start = i * eighth, .duration = eighth, .frequency = Frequency(melody[i]), .volume = 0.15f,
                     .wave = Wave::Triangle, .attack = 0.01f, .release = 0.1f});
  }
  return Render("menu_music", 4 * bar, notes);
}

}  // namespace engine
