#include "platform/audio/sdl/AudioDevice.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace audio {
namespace {
constexpr Uint32 bytesPerFrame = 2 * sizeof(float);

void SayRunningSilent() {
  engine::Log(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA, which SDL loads for sound on Linux, prints every failure of its own to standard error
// (nine lines where there is no sound card); the one line above says what matters. Its printer
// is replaced before SDL first uses it; the library stays loaded, as SDL keeps it too.
void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}
}  // namespace

AudioDevice::AudioDevice(engine::Engine& engine) : engine(engine), mixer(sampleRate) {
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayRunningSilent();
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = nullptr;  // fed with SDL_QueueAudio
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    SayRunningSilent();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device, 0);
}

AudioDevice::~AudioDevice() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Render() {
  if (device == 0) return;
  const Uint32 queued = SDL_GetQueuedAudioSize(device);
  const Uint32 cushion = static_cast<Uint32>(cushionSeconds * sampleRate) * bytesPerFrame;
  // Below the cushion: stretch this frame a little to fill up again; above it: squeeze.
  const float shortfall = (static_cast<float>(cushion) - static_cast<float>(queued)) / static_cast<float>(cushion);
  const float stretch = 1.0f + mostDriftCorrection * std::clamp(shortfall, -1.0f, 1.0f);
  const std::vector<float> sound = mixer.MixFrame(engine.world(), engine::Time::unscaledDeltaTime(), stretch);
  if (queued > static_cast<Uint32>(mostQueuedSeconds * sampleRate) * bytesPerFrame) return;
  if (queued == 0) {
    // Run dry (the first frame, or after a hitch): start again a cushion ahead.
    const std::vector<float> silence(cushion / sizeof(float), 0.0f);
    SDL_QueueAudio(device, silence.data(), cushion);
  }
  if (!sound.empty()) SDL_QueueAudio(device, sound.data(), static_cast<Uint32>(sound.size() * sizeof(float)));
}

}  // namespace audio
