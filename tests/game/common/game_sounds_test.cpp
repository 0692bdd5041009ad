// The sound catalogue over the packaged files the build synthesises.
#include "game/common/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/support/test_world.h"

namespace marudo {
namespace {

// Runs once for each sound name. Every case gets a fixture and a world of its own, so an error
// logged for one sound cannot fail another.
class GameSoundsCatalogueTest : public ::testing::TestWithParam<GameSoundName> {
 protected:
  // The world member is built before this body runs, so the data directory is in place first.
  // Dropping kept clips makes each case load its own afresh, with any error landing in this
  // world's log.
  GameSoundsCatalogueTest() { GameSounds::ForgetLoadedClips(); }
  testsupport::TestWorld world{{.dataDirectory = true}};
};

TEST_P(GameSoundsCatalogueTest, EverySoundIsPackagedAudibleAndShort) {
  const std::shared_ptr<engine::AudioClip> clip = GameSounds::Clip(GetParam());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->loadState(), engine::AudioDataLoadState::Loaded);
  EXPECT_EQ(clip->name(), "Sounds/" + std::string(ToString(GetParam())));
  EXPECT_GT(clip->length(), 0.04f);
  EXPECT_LT(clip->length(), 4.0f);
  float peak = 0.0f;
  // samples() counts per channel, so the buffer holds samples times channels values: 100 samples
  // in 2 channels are 200 values to scan.
  for (std::int64_t i = 0; i < clip->samples() * clip->channels(); ++i) peak = std::max(peak, std::abs(clip->data()[i]));
  EXPECT_GT(peak, 0.3f);
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(GameSounds::Volume(GetParam()), 0.0f);
  // Compares pointers, so a second load with equal contents would still fail.
  EXPECT_EQ(GameSounds::Clip(GetParam()), clip) << "loaded once and kept";
  EXPECT_TRUE(world.log().Messages(engine::LogType::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(GameSoundsCatalogue, GameSoundsCatalogueTest, ::testing::ValuesIn(EnumValues<GameSoundName>()),
                         [](const ::testing::TestParamInfo<GameSoundName>& info) { return std::string(ToString(info.param)); });

TEST(GameSoundsMissing, AMissingPackagedSoundIsLoggedByNameAndPlaysAsSilence) {
  testsupport::TestWorld world{{.dataDirectory = true}};
  // Goes straight to the loader. A missing file still yields a clip object, marked Failed and
  // holding no samples, rather than null.
  const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load("Sounds/NoSuchSound");
  EXPECT_EQ(clip->loadState(), engine::AudioDataLoadState::Failed);
  EXPECT_EQ(clip->samples(), 0);
  EXPECT_EQ(world.log().Count(engine::LogType::Error,
                              "AudioClip: no packaged sound 'Sounds/NoSuchSound' (build the packaged files); it plays as silence"),
            1);
}

}  // namespace
}  // namespace marudo
