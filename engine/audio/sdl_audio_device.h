#pragma once
// The sound card through SDL2's audio device: SDL's thread pulls stereo floats from the mixer
// in its callback. Opening fails (with SDL's reason) where there is no device, as on a server.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class SdlAudioDevice {
 public:
  struct OpenResult {
    std::unique_ptr<SdlAudioDevice> device;
    std::string error;
    explicit operator bool() const { return device != nullptr; }
  };

  // The mixer must outlive the device.
  static OpenResult Open(AudioMixer& mixer);
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  const std::string& driverName() const { return driver_; }

 private:
  SdlAudioDevice() = default;

  std::uint32_t id_ = 0;
  std::string driver_;
};

}  // namespace engine
