/*
 * Converts WAV bytes to floats and floats to 16-bit WAV files. DecodeWav walks the chunks, checks
 * the format and only then converts the samples; bad input comes back as an error text through
 * Refuse, not as an exception. WavWriter must be opened before it writes: Open puts down a header
 * with zero sizes, Write appends samples and counts frames, and Close goes back to fill in the
 * sizes.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, low byte first, so neither the host's byte order nor the pointer's alignment
// matters.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

WavDecodeResult Refuse(std::string reason) {
  WavDecodeResult result;
  result.error = std::move(reason);
  return result;
}

float Sample(const std::uint8_t* p, std::uint16_t format, int bits) {
  if (format == kFormatFloat) {
    float value = 0.0f;
    std::memcpy(&value, p, sizeof value);
    // NaN would pass straight through std::clamp, so non-finite samples become silence first.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 192 becomes 0.5.
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      std::int32_t value = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Extends the sign of a 24-bit value: 0xFFFFFF is 16777215, and taking away 16777216 leaves
      // -1.
      if ((value & 0x800000) != 0) value -= 0x1000000;
      return static_cast<float>(value) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
  }
}

}  // namespace

// The walk stops at the first data chunk, so the format chunk has to come before it. Unknown
// chunks are skipped.
WavDecodeResult DecodeWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Refuse("not a RIFF/WAVE file");
  }
  bool haveFormat = false;
  std::uint16_t format = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;

  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = U32(chunk + 4);
    // Cannot wrap below zero, as the loop condition guarantees the 8 header bytes.
    const std::size_t available = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return Refuse("format chunk is cut short");
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      frequency = static_cast<int>(U32(chunk + 12));
      bits = U16(chunk + 22);
      if (format == kFormatExtensible) {
        if (size < 26) return Refuse("extensible format chunk is cut short");
        // The extensible format keeps the real format code in the first two bytes of its subformat
        // field, 24 bytes into the chunk body, hence the minimum size of 26.
        format = U16(chunk + 8 + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A writer that never came back to fill in the size leaves it too large: take what is there.
      data = chunk + 8;
      dataSize = std::min(size, available);
      break;
    }
    // Checked before advancing, so a chunk that claims more than the file holds ends the walk.
    if (size > available) break;
    // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1u);
  }

  if (!haveFormat) return Refuse("no format chunk");
  if (data == nullptr) return Refuse("no data chunk");
  if (channels != 1 && channels != 2) return Refuse(std::to_string(channels) + " channels (1 or 2 are played)");
  // Also catches rates too large for an int, which come out negative from the cast.
  if (frequency < 1000 || frequency > 384000) return Refuse("sample rate " + std::to_string(frequency) + " Hz");
  const bool integer = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floating = format == kFormatFloat && bits == 32;
  if (!integer && !floating) {
    return Refuse("sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
  }

  const std::size_t stride = static_cast<std::size_t>(bits / 8);
  // Rounds down to whole frames: 11 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
  // The checks above ensure that neither divisor is zero.
  const std::size_t count = dataSize / stride / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
  WavDecodeResult result;
  result.ok = true;
  result.data.channels = channels;
  result.data.frequency = frequency;
  result.data.interleaved.resize(count);
  for (std::size_t i = 0; i < count; ++i) result.data.interleaved[i] = Sample(data + i * stride, format, bits);
  return result;
}

namespace {

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

// Builds the fixed 44-byte header for 16-bit PCM. The RIFF size leaves out its own first 8 bytes,
// which gives 36 plus the sample data.
std::array<std::uint8_t, 44> Header(int channels, int frequency, std::int64_t frames) {
  std::array<std::uint8_t, 44> h{};
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
  std::memcpy(h.data(), "RIFF", 4);
  Put32(h.data() + 4, 36 + dataBytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h.data() + 16, 16);
  Put16(h.data() + 20, kFormatPcm);
  Put16(h.data() + 22, static_cast<std::uint16_t>(channels));
  Put32(h.data() + 24, static_cast<std::uint32_t>(frequency));
  Put32(h.data() + 28, static_cast<std::uint32_t>(frequency * channels * 2));
  Put16(h.data() + 32, static_cast<std::uint16_t>(channels * 2));
  Put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h.data() + 40, dataBytes);
  return h;
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

void WavWriter::Open(const std::filesystem::path& path, int channels, int frequency) {
  // Finishes a file that is still open, so a writer can be reused for another path.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) throw std::runtime_error("cannot write the WAV file " + path.string() + ": check the folder exists and is writable");
  channels_ = channels;
  frequency_ = frequency;
  frames_ = 0;
  // Reserves the header's 44 bytes so that samples start at the right offset; Close overwrites
  // them.
  const auto header = Header(channels_, frequency_, 0);
  std::fwrite(header.data(), 1, header.size(), file_);
}

void WavWriter::Write(std::span<const float> interleaved) {
  if (file_ == nullptr || interleaved.empty()) return;
  scratch_.resize(interleaved.size());
  for (std::size_t i = 0; i < interleaved.size(); ++i) {
    // Without the clamp, a mix louder than full scale would not fit in 16 bits. Scaling by 32767
    // maps 1 to 32767 and -1 to -32767.
    const float v = std::clamp(interleaved[i], -1.0f, 1.0f);
    scratch_[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
  }
  // Little-endian hosts only, like every target of this program.
  std::fwrite(scratch_.data(), sizeof(std::int16_t), scratch_.size(), file_);
  // The span holds samples, so it is divided by the channels: 1470 stereo values are 735 frames.
  frames_ += static_cast<std::int64_t>(interleaved.size()) / channels_;
}

// Does nothing when no file is open, so the destructor may follow an explicit Close. The frame
// count survives for framesWritten until the next Open.
void WavWriter::Close() {
  if (file_ == nullptr) return;
  const auto header = Header(channels_, frequency_, frames_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(header.data(), 1, header.size(), file_);
  std::fclose(file_);
  file_ = nullptr;
}

// An exception from Open passes through to the caller.
void WriteWavFile(const std::filesystem::path& path, std::span<const float> interleaved, int channels, int frequency) {
  WavWriter writer;
  writer.Open(path, channels, frequency);
  writer.Write(interleaved);
  writer.Close();
}

}  // namespace engine
