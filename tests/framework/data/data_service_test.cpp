/*
 * Tests a data service whose containers hand out typed properties backed by engine::PlayerPrefs.
 * The tests write through a property and read back either through the service or straight from
 * PlayerPrefs, and the direct reads pin the stored key layout. Order matters throughout:
 * containers opened before and after Initialize, storage reopened between two services, and a
 * property used after Deinitialize.
 */
#include "framework/data/data_service.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/player_prefs.h"
#include "tests/support/test_world.h"

namespace {

using Velmora::Data::DataService;

class DataServiceTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world{{.dataDirectory = true}};
};

TEST_F(DataServiceTest, APropertyReadsItsDefaultUntilWrittenAndKeepsItsValueAcrossRuns) {
  {
    DataService service;
    service.Initialize();
    // The default passed here is only returned, not stored, which is why HasStoredValue stays
    // false until SetValue.
    auto language = service.DefaultLocalContainer()->GetProperty<std::string>("localeLang", "English");
    EXPECT_EQ(language.Value(), "English");
    EXPECT_FALSE(language.HasStoredValue());
    language.SetValue("Korean");
  }
  // Closing and reopening the preferences on the same directory stands in for a restart, so
  // "Korean" below has to come from storage and not from the first service's memory.
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(world.dataDirectory().string());

  DataService again;
  again.Initialize();
  EXPECT_EQ(again.DefaultLocalContainer()->GetProperty<std::string>("localeLang", "English").Value(), "Korean");
}

TEST_F(DataServiceTest, EveryValueTypeRoundTripsUnderItsOwnPreferenceKey) {
  DataService service({.defaultLocalContainerKey = "local", .additionalContainers = {"profile"}});
  service.Initialize();
  const auto local = service.DefaultLocalContainer();
  const auto profile = service.GetContainer("profile");
  ASSERT_NE(profile, nullptr);

  local->GetProperty<int>("consent_status_Analytics", 0).SetValue(2);
  profile->GetProperty<float>("volume", 1.0f).SetValue(0.25f);
  profile->GetProperty<bool>("muted", false).SetValue(true);

  // The default container stores under the bare property name, while an additional container puts
  // its key and a slash in front, as in "profile/volume".
  EXPECT_EQ(engine::PlayerPrefs::GetInt("consent_status_Analytics"), 2);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("profile/volume"), 0.25f);
  EXPECT_TRUE(profile->GetProperty<bool>("muted", false).Value());
  EXPECT_FLOAT_EQ(profile->GetProperty<float>("volume", 1.0f).Value(), 0.25f);
}

TEST_F(DataServiceTest, ANameHoldsOneTypeOnly) {
  DataService service;
  service.Initialize();
  const auto local = service.DefaultLocalContainer();
  // Asking for the property is enough to bind "launches" to int; no value has to be written before
  // the string request throws.
  local->GetProperty<int>("launches", 0);

  EXPECT_THROW(local->GetProperty<std::string>("launches", ""), std::invalid_argument);
  EXPECT_THROW(local->GetProperty<int>("", 0), std::invalid_argument);
}

TEST_F(DataServiceTest, ContainersAnnounceThemselvesWhenReady) {
  DataService service;
  std::vector<std::string> ready;
  // The handler is added before Initialize, because "early" and "local" are announced during that
  // call.
  service.ContainerInitialized().Add([&](const std::string& key) { ready.push_back(key); });
  service.OpenContainer("early");
  EXPECT_FALSE(service.IsContainerInitialized("early"));
  EXPECT_EQ(service.DefaultLocalContainer(), nullptr);

  service.Initialize();
  service.OpenContainer("late");

  EXPECT_EQ(ready, (std::vector<std::string>{"early", "local", "late"}));
  EXPECT_TRUE(service.IsContainerInitialized("local"));
  EXPECT_THROW(service.OpenContainer(""), std::invalid_argument);
}

TEST_F(DataServiceTest, SavingAKnownContainerSucceedsAndAnUnknownOneIsReported) {
  DataService service;
  service.Initialize();

  EXPECT_TRUE(service.SaveContainer("local").GetResult());
  EXPECT_FALSE(service.SaveContainer("elsewhere").GetResult());
  // The count covers both saves, so the warning belongs to the unknown container and the
  // successful save adds none.
  EXPECT_EQ(world.log().Messages(engine::LogType::Warning).size(), 1u);
}

TEST_F(DataServiceTest, AfterTheServiceStopsAPropertyReadsItsDefaultAndIgnoresWrites) {
  DataService service;
  service.Initialize();
  const auto property = service.DefaultLocalContainer()->GetProperty<int>("score", 7);
  property.SetValue(9);

  service.Deinitialize();
  property.SetValue(11);

  EXPECT_FALSE(property.IsValid());
  // The property falls back to 7, the default given to GetProperty, while the 9 written before
  // Deinitialize stays in the preferences.
  EXPECT_EQ(property.Value(), 7);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("score"), 9);
}

TEST_F(DataServiceTest, WithoutADefaultKeyThereIsNoDefaultContainer) {
  DataService service({.defaultLocalContainerKey = ""});
  service.Initialize();
  EXPECT_EQ(service.DefaultLocalContainer(), nullptr);
  EXPECT_EQ(service.DefaultLocalContainerKey(), "");
}

}  // namespace
