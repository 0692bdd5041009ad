#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>

#include "engine/audio/audio_mixer.h"

namespace engine {
namespace {

constexpr int kCallbackFrames = 512;  // about 12 ms at 44.1 kHz

void Callback(void* userdata, Uint8* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(userdata);
  mixer->Render(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

SdlAudioDevice::OpenResult SdlAudioDevice::Open(AudioMixer& mixer) {
  OpenResult result;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    result.error = SDL_GetError();
    return result;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = mixer.outputFrequency();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kCallbackFrames;
  wanted.callback = &Callback;
  wanted.userdata = &mixer;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts, so the mixer always renders its own format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (id == 0) {
    result.error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return result;
  }
  result.device.reset(new SdlAudioDevice());
  result.device->id_ = id;
  const char* driver = SDL_GetCurrentAudioDriver();
  result.device->driver_ = driver != nullptr ? driver : "";
  SDL_PauseAudioDevice(id, 0);
  return result;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Returns once the callback has finished, so the mixer may go right after.
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
