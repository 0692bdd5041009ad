#include "sdk/remote_config/firebase_remote_config.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/sdk/sdk_test_world.h"

namespace Tarnwell::HyperCasual {
namespace {

using FirebaseRemoteConfigTest = sdktest::SdkTest;

TEST_F(FirebaseRemoteConfigTest, EveryKeyReadsEmptyBeforeAnyFetchWithOrWithoutAnInstance) {
  const char* keys[] = {"INTERSTITIAL_AD_TIME_INTERVAL", "INTERSTITIAL_AD_INTERVAL_DEPENDENCY", "RV_RESET_INT_QUEUE",
                        "no_such_key", ""};
  for (const char* key : keys) EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(key), "") << key;

  engine::GameObject& object = world.scene().CreateObject("FirebaseRemoteConfig");
  object.AddComponent<FirebaseRemoteConfig>();
  for (const char* key : keys) EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(key), "") << key;

  world.scene().DestroyImmediate(object);
  for (const char* key : keys) EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey(key), "") << key;
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
