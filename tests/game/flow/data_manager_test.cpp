// The player's persistent data and the settings switches over the preference store.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/player_prefs.h"
#include "engine/ui/text.h"
#include "game/common/data_manager.h"
#include "game/flow/setting_plan.h"
#include "game/ui/ui_manager.h"
#include "tests/support/test_world.h"

namespace marudo {
namespace {

using engine::PlayerPrefs;

// The world is built anew for each test, and the tests count on starting without stored values.
class DataManagerTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0, .dataDirectory = true}};
};

// Ties a fixed key to its getter and setter, so that one loop can put all the integer values
// through the same checks.
struct IntKey {
  const char* key;
  std::function<int()> get;
  std::function<void(int)> set;
};

TEST_F(DataManagerTest, AFirstLaunchReadsTheDefaultsAndEveryValueLivesUnderItsFixedKey) {
  const IntKey keys[] = {
      {"1Money_LOCAL", &DataManager::Money_LOCAL, &DataManager::SetMoney_LOCAL},
      {"2BigStageIndex_LOCAL", &DataManager::BigStageIndex_LOCAL, &DataManager::SetBigStageIndex_LOCAL},
      {"2StageIndex_LOCAL", &DataManager::StageIndex_LOCAL, &DataManager::SetStageIndex_LOCAL},
      {"2GameTurnOnCount_LOCAL", &DataManager::GameTurnOnCount_LOCAL, &DataManager::SetGameTurnOnCount_LOCAL},
  };
  for (const IntKey& k : keys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(k.get(), 0);
    k.set(41);
    // The fallback of -1 shows a missing key, which a fallback of 0 would hide among valid values.
    EXPECT_EQ(PlayerPrefs::GetInt(k.key, -1), 41);
    // Writes to the store behind DataManager's back; a getter that cached its value would still
    // return 41.
    PlayerPrefs::SetInt(k.key, 7);
    EXPECT_EQ(k.get(), 7) << "read through on every access";
  }
  EXPECT_EQ(DataManager::RecentStageUniqueStr_LOCAL(), "");
  // Reading the default must not create the key.
  EXPECT_FALSE(PlayerPrefs::HasKey("RecentStageUniqueStr_LOCAL"));
  DataManager::SetRecentStageUniqueStr_LOCAL("stage-7");
  EXPECT_EQ(PlayerPrefs::GetString("RecentStageUniqueStr_LOCAL"), "stage-7");
  // A missing key is the normal state at first launch, so it must not be reported like a value of
  // the wrong type.
  EXPECT_TRUE(world.log().Messages(engine::LogType::Warning).empty());
}

TEST_F(DataManagerTest, TheFirstPlayIsTheOneBeforeAnyLaunchWasCounted) {
  EXPECT_TRUE(DataManager::IsFirstPlayForThisGame_LOCAL());
  DataManager::SetGameTurnOnCount_LOCAL(1);
  EXPECT_FALSE(DataManager::IsFirstPlayForThisGame_LOCAL());
}

// Stray values are not converted: the string "5" reads as 0 and not 5, and the float 250 reads as
// 0 money. For the sound setting the default is on.
TEST_F(DataManagerTest, AValueOfTheWrongTypeReadsAsTheDefaultWithAWarningNamingTheKey) {
  PlayerPrefs::SetString("2StageIndex_LOCAL", "5");
  PlayerPrefs::SetFloat("1Money_LOCAL", 250.0f);
  PlayerPrefs::SetInt("RecentStageUniqueStr_LOCAL", 3);
  PlayerPrefs::SetString("1_Sound", "1");

  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 0);
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);
  EXPECT_EQ(DataManager::RecentStageUniqueStr_LOCAL(), "");
  SettingPlan sound;
  sound.settingTypeName = SettingTypeName::Sound;
  EXPECT_TRUE(sound.RecentIsActivated());

  const auto warnings = world.log().Messages(engine::LogType::Warning);
  for (const char* key : {"2StageIndex_LOCAL", "1Money_LOCAL", "RecentStageUniqueStr_LOCAL", "1_Sound"}) {
    bool named = false;
    // It is enough that some warning contains the key, so their order and wording may change.
    for (const std::string& warning : warnings) named = named || warning.find(key) != std::string::npos;
    EXPECT_TRUE(named) << key;
  }

  DataManager::SetStageIndex_LOCAL(2);
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 2) << "the next write replaces the stray value";
}

// A missing key reads as on, but once a value is stored only 1 does: both 0 and 2 read as off.
TEST_F(DataManagerTest, EachSettingReadsAsOnUntilItsKeyHoldsZero) {
  for (SettingTypeName type : {SettingTypeName::Sound, SettingTypeName::Vibration, SettingTypeName::GDPR}) {
    SettingPlan plan;
    plan.settingTypeName = type;
    const std::string key = "1_" + std::string(ToString(type));
    SCOPED_TRACE(key);
    EXPECT_EQ(plan.PreferenceKey(), key);
    EXPECT_TRUE(plan.RecentIsActivated());
    plan.SetRecentIsActivated(false);
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0);
    EXPECT_FALSE(plan.RecentIsActivated());
    PlayerPrefs::SetInt(key, 2);
    EXPECT_FALSE(plan.RecentIsActivated()) << "only 1 means on";
    plan.SetRecentIsActivated(true);
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 1);
  }
}

TEST_F(DataManagerTest, MoneyChangesShowInTheAlwaysVisibleMoneyText) {
  auto& money = world.scene().CreateObject("Money").AddComponent<engine::Text>();
  // The text must be hooked up before the money changes, because the refresh reaches it through
  // the UIManager.
  world.scene().CreateObject("UIManager").AddComponent<UIManager>().moneyText_always = engine::Ref<engine::Text>(money);
  DataManager::SetMoneyAndRefresh(100);
  EXPECT_EQ(money.text, "100");
  // Adds to the stored 100, so both the store and the text must show 350 and not 250.
  DataManager::AddMoneyAndRefresh(250);
  EXPECT_EQ(DataManager::Money_LOCAL(), 350);
  EXPECT_EQ(money.text, "350");
}

}  // namespace
}  // namespace marudo
