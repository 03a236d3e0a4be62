#include "platform/engine/ClipSynth.h"

namespace engine {
namespace {

using Note = ClipSynth::Note;
using Wave = ClipSynth::Wave;

Note Tone(float start, float duration, int midiNote, float volume, Wave wave, float attack, float release) {
  return {.start = start, .duration = duration, .frequency = ClipSynth::Frequency(midiNote), .volume = volume,
          .wave = wave, .attack = attack, .release = release};
}

// A drum hit: filtered noise, and for a low drum a falling tone under it.
void Drum(std::vector<Note>& notes, float start, float cutoff, float decay, float volume, unsigned seed,
          float thumpFrom = 0.0f, float thumpTo = 0.0f) {
  const float duration = decay * 4.0f;
  notes.push_back({.start = start, .duration = duration, .volume = volume, .wave = Wave::Noise, .attack = 0.001f,
                   .release = duration * 0.5f, .decay = decay, .lowPass = cutoff, .seed = seed});
  if (thumpFrom > 0.0f) {
    notes.push_back({.start = start, .duration = duration, .frequency = thumpFrom, .volume = volume * 1.5f,
                     .attack = 0.002f, .release = duration * 0.5f, .frequencyEnd = thumpTo, .decay = decay});
  }
}

}  // namespace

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
    notes.push_back(Tone(start, bar, roots[i], 0.2f, Wave::Sine, 0.02f, 0.2f));
    for (int tone : chords[i]) notes.push_back(Tone(start, bar, tone, 0.05f, Wave::Triangle, 0.05f, 0.3f));
  }
  for (int i = 0; i < 16; ++i) notes.push_back(Tone(i * eighth, eighth, melody[i], 0.15f, Wave::Triangle, 0.01f, 0.1f));
  return Render("menu_music", 4 * bar, notes);
}

std::shared_ptr<const AudioClip> ClipSynth::DesertMusic() {
  // D with a flat second and a sharp third over a drone of D and A, two bars of two seconds
  // each, twice; a frame drum plays "doum - tek tek doum tek" in every bar.
  constexpr float bar = 2.0f;
  constexpr float beat = 0.5f;
  std::vector<Note> notes;
  for (int i = 0; i < 4; ++i) {
    const float start = i * bar;
    notes.push_back(Tone(start, bar, 38, 0.16f, Wave::Sine, 0.1f, 0.1f));
    notes.push_back(Tone(start, bar, 45, 0.07f, Wave::Triangle, 0.1f, 0.1f));
    Drum(notes, start, 300, 0.09f, 0.35f, 200 + i, 90, 55);
    Drum(notes, start + 1.5f * beat, 2500, 0.03f, 0.12f, 210 + i);
    Drum(notes, start + 2.0f * beat, 2500, 0.03f, 0.12f, 220 + i);
    Drum(notes, start + 2.5f * beat, 300, 0.09f, 0.3f, 230 + i, 90, 55);
    Drum(notes, start + 3.0f * beat, 2500, 0.03f, 0.12f, 240 + i);
  }
  // The tune, in eighths (half beats): note and length; two phrases of two bars.
  const int tune[][2] = {{62, 2}, {63, 1}, {66, 1}, {67, 2}, {69, 2}, {70, 1}, {69, 1}, {67, 2}, {66, 4},
                         {69, 2}, {70, 2}, {72, 1}, {70, 1}, {69, 2}, {67, 2}, {66, 1}, {67, 1}, {63, 2}, {62, 2}};
  float at = 0.0f;
  for (const auto& [tone, eighths] : tune) {
    const float duration = eighths * beat * 0.5f;
    Note note = Tone(at, duration, tone, 0.16f, Wave::Triangle, 0.02f, duration * 0.4f);
    note.vibratoRate = 5.0f;
    note.vibratoDepth = 0.008f;
    notes.push_back(note);
    at += duration;
  }
  return Render("level_music_desert", 4 * bar, notes);
}

std::shared_ptr<const AudioClip> ClipSynth::CityMusic() {
  // A minor, F, C and G, two seconds each at 120 beats a minute: a filtered saw bass in
  // eighths, a soft chord, kick on the beats, snare on two and four, and closed hats between.
  constexpr float bar = 2.0f;
  constexpr float eighth = 0.25f;
  const int roots[] = {33, 29, 36, 31};
  const int chords[][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
  std::vector<Note> notes;
  for (int i = 0; i < 4; ++i) {
    const float start = i * bar;
    for (int step = 0; step < 8; ++step) {
      Note bass = Tone(start + step * eighth, eighth, roots[i] + (step % 4 == 3 ? 12 : 0), 0.3f, Wave::Saw, 0.005f,
                       0.06f);
      bass.lowPass = 500;
      notes.push_back(bass);
      Drum(notes, start + step * eighth + eighth * 0.5f, 7000, 0.015f, 0.06f, 300 + 8 * i + step);
    }
    for (int tone : chords[i]) {
      Note pad = Tone(start, bar, tone, 0.04f, Wave::Triangle, 0.2f, 0.4f);
      pad.lowPass = 2000;
      notes.push_back(pad);
    }
    for (int beat = 0; beat < 4; ++beat) {
      Drum(notes, start + beat * 0.5f, 200, 0.08f, 0.3f, 400 + 4 * i + beat, 120, 45);
      if (beat % 2 == 1) Drum(notes, start + beat * 0.5f, 3500, 0.06f, 0.25f, 500 + 4 * i + beat);
    }
  }
  return Render("level_music_city", 4 * bar, notes);
}

}  // namespace engine
