/*
 * Builds WAV files byte by byte in memory and checks what the decoder makes of them, along with
 * one round trip through a real file. The Put helpers append tags and little-endian numbers, and
 * Wav assembles them into a whole file whose data chunk comes last. Two tests rely on that layout:
 * they cut off or patch the data chunk by counting back from the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"

using namespace engine;

namespace {

// A file that cannot be opened gives an empty vector, which then shows up as a decode failure.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes exactly four characters and no terminator, so the tag must have at least four; "fmt "
// needs its trailing space.
void Put(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
// Low byte first, as RIFF requires: 22050 is 0x5622 and is written as 22 56 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A file with the given format fields and data bytes, with an unknown chunk before the format.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  Put(out, "RIFF");
  // The overall size is left at 0, so the files decode only if the reader does not depend on it.
  Put32(out, 0);
  Put(out, "WAVE");
  Put(out, "LIST");
  // The size says 3 although four bytes follow. RIFF chunks are aligned to even offsets, and a
  // reader that does not skip the pad byte would look for "fmt " one byte too early.
  Put32(out, 3);
  for (std::uint8_t byte : {'a', 'b', 'c', '\0'}) out.push_back(byte);  // odd size: a pad byte follows
  Put(out, "fmt ");
  Put32(out, 16);
  Put16(out, format);
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second, then bytes per frame: 8000 Hz mono at 16 bits gives 16000 and 2. With 12
  // bits the frame size truncates to 1.
  Put32(out, rate * channels * bits / 8);
  Put16(out, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(out, bits);
  Put(out, "data");
  Put32(out, static_cast<std::uint32_t>(data.size()));
  for (std::uint8_t byte : data) out.push_back(byte);
  return out;
}

TEST(AudioWavFile, WrittenSamplesReadBackWithTheirRateAndChannels) {
  const auto path = std::filesystem::temp_directory_path() / "marudo-wav-roundtrip.wav";
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
  WriteWavFile(path, samples, 2, 22050);
  const WavDecodeResult decoded = DecodeWav(ReadAll(path));
  std::filesystem::remove(path);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.data.channels, 2);
  EXPECT_EQ(decoded.data.frequency, 22050);
  ASSERT_EQ(decoded.data.interleaved.size(), samples.size());
  // The tolerance is about two steps of a 16-bit sample, each 1/32768.
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(decoded.data.interleaved[i], samples[i], 1.0f / 16000.0f);
}

TEST(AudioWavFile, EightBitAndFloatSamplesAreScaledToPlusMinusOne) {
  // Format 1 is PCM, whose 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0, and
  // 255 becomes 127/128, just short of 1.
  const WavDecodeResult bytes = DecodeWav(Wav(1, 1, 8000, 8, {0, 128, 255}));
  ASSERT_TRUE(bytes.ok) << bytes.error;
  ASSERT_EQ(bytes.data.interleaved.size(), 3u);
  EXPECT_FLOAT_EQ(bytes.data.interleaved[0], -1.0f);
  EXPECT_FLOAT_EQ(bytes.data.interleaved[1], 0.0f);
  EXPECT_NEAR(bytes.data.interleaved[2], 1.0f, 0.01f);

  std::vector<std::uint8_t> data(8);
  const float values[2] = {0.75f, 7.0f};  // out of range is clamped
  // Copies the floats in the host's byte order, which matches the file format on a little-endian
  // machine. Format 3 below is IEEE float.
  std::memcpy(data.data(), values, sizeof values);
  const WavDecodeResult floats = DecodeWav(Wav(3, 1, 8000, 32, data));
  ASSERT_TRUE(floats.ok) << floats.error;
  EXPECT_FLOAT_EQ(floats.data.interleaved[0], 0.75f);
  EXPECT_FLOAT_EQ(floats.data.interleaved[1], 1.0f);
}

// The error is compared as a whole string, so rewording a decoder message means changing the case
// too.
struct RefusedCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string error;
};

class AudioWavRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(AudioWavRefusalTest, AFileThatCannotBePlayedIsRefusedWithTheReason) {
  const WavDecodeResult decoded = DecodeWav(GetParam().bytes);
  EXPECT_FALSE(decoded.ok);
  EXPECT_EQ(decoded.error, GetParam().error);
}

// Drops the last 8 bytes, which with no samples are exactly the data chunk's tag and size.
std::vector<std::uint8_t> WithoutData() {
  std::vector<std::uint8_t> bytes = Wav(1, 1, 8000, 16, {});
  bytes.resize(bytes.size() - 8);
  return bytes;
}

// Apart from the wrong tag and the cut-off chunk, each case spoils one property of an otherwise
// regular file. The name field becomes part of the test name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AudioWavRefusal, AudioWavRefusalTest,
    ::testing::Values(RefusedCase{"NotRiff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a RIFF/WAVE file"},
                      RefusedCase{"ThreeChannels", Wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), "3 channels (1 or 2 are played)"},
                      RefusedCase{"TwelveBits", Wav(1, 1, 8000, 12, {0, 0}), "sample format 1 with 12 bits"},
                      RefusedCase{"Compressed", Wav(2, 1, 8000, 4, {0, 0}), "sample format 2 with 4 bits"},
                      RefusedCase{"AbsurdRate", Wav(1, 1, 7, 16, {0, 0}), "sample rate 7 Hz"},
                      RefusedCase{"NoDataChunk", WithoutData(), "no data chunk"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(AudioWavFile, ADataChunkLongerThanTheFileYieldsWhatIsThere) {
  std::vector<std::uint8_t> bytes = Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0xC0});
  // Four data bytes and the four-byte size end the file, so the size's low byte is 8 from the end.
  bytes[bytes.size() - 8] = 0xFF;  // the data size's low byte: claims 255 bytes
  const WavDecodeResult decoded = DecodeWav(bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  ASSERT_EQ(decoded.data.interleaved.size(), 2u);
  // The bytes 00 40 are 0x4000 = 16384, and 16384 / 32768 = 0.5; 00 C0 is the same magnitude,
  // negative.
  EXPECT_FLOAT_EQ(decoded.data.interleaved[0], 0.5f);
  EXPECT_FLOAT_EQ(decoded.data.interleaved[1], -0.5f);
}

}  // namespace
