/*
 * Follows one Facebook SDK start from Init to its callback and checks the calls it records.
 * Completion depends on the world's frames, so time has to be stepped before the callback can run.
 */
#include "plugins/facebook/facebook_sdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace plugins {
namespace {

TEST(FacebookSdk, InitCompletesAfterAShortRealTimeDelayNeverInsideTheCall) {
  testsupport::TestWorld world;
  auto facebook = std::make_shared<FacebookSdk>();
  int completed = 0;
  facebook->Init("fb1", "en_US", [&] { ++completed; });
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(facebook->IsInitialized());
  world.Seconds(FacebookSdk::kInitSeconds / 2);
  EXPECT_EQ(completed, 0);
  // Together with the half delay above this makes 1.5 times kInitSeconds. The callback must have
  // run exactly once by then, and InitComplete is recorded ahead of the calls made afterwards.
  world.Seconds(FacebookSdk::kInitSeconds);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(facebook->IsInitialized());

  facebook->SetDataProcessingOptions({});
  facebook->SetAdvertiserTrackingEnabled(false);
  EXPECT_EQ(facebook->RecordedCalls(), (std::vector<std::string>{"Init fb1 en_US", "InitComplete",
                                                                 "SetDataProcessingOptions []",
                                                                 "SetAdvertiserTrackingEnabled false"}));
  EXPECT_EQ(facebook->AdvertiserTracking(), false);
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "Facebook: Init fb1 en_US"));
}

}  // namespace
}  // namespace plugins
