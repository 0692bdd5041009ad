#pragma once
// RIFF/WAVE reading and writing: 8-, 16-, 24- and 32-bit integer PCM and 32-bit float,
// mono or stereo. Anything else is refused with a reason, never guessed at.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  std::vector<float> interleaved;  // -1..1
  int channels = 0;
  int frequency = 0;
};

struct WavDecodeResult {
  bool ok = false;
  WavData data;
  std::string error;  // set when not ok
};

WavDecodeResult DecodeWav(std::span<const std::uint8_t> bytes);

// Streams 16-bit PCM to a file; the header's sizes are written when the writer closes.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Throws std::runtime_error naming the path when the file cannot be made.
  void Open(const std::filesystem::path& path, int channels, int frequency);
  bool isOpen() const { return file_ != nullptr; }
  // Interleaved floats, clamped to -1..1.
  void Write(std::span<const float> interleaved);
  void Close();
  std::int64_t framesWritten() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 2;
  int frequency_ = 44100;
  std::int64_t frames_ = 0;
  std::vector<std::int16_t> scratch_;
};

// The whole file at once (the sound tool and tests).
void WriteWavFile(const std::filesystem::path& path, std::span<const float> interleaved, int channels, int frequency);

}  // namespace engine
