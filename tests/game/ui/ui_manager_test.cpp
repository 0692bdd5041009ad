/*
 * Tests the UI manager's screen-wide duties: fades, money texts, result buttons, the fail
 * countdown, the sky and the banner strip. The fixture wires up the fields that most tests share,
 * and the tests add the rest, such as an idle game manager or the fail screen, before calling in.
 * Timed behaviour runs as coroutines whose first step happens inside StartCoroutine, so checks
 * made before any frame already see a result, and after n frames n + 1 steps have run. Stored
 * money, time scale and skybox are global state outside the fixture.
 */
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "game/ads/ad_manager.h"
#include "game/common/data_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_plan.h"
#include "tests/game/ui/ui_test_fixture.h"

namespace marudo {
namespace {

// Records placements and events instead of contacting an ad service, so a test can compare exactly
// what was requested.
class RecordingSdk : public AdSdkCalls {
 public:
  void ShowRewarded(const std::string& placement) override { rewarded.push_back(placement); }
  void SendEvent(const std::string& name) override { events.push_back(name); }
  std::vector<std::string> rewarded;
  std::vector<std::string> events;
};

class UIManagerTest : public gameuitest::GameUiTest {
 protected:
  UIManagerTest() {
    world.Frame();  // a frame time exists before the first fade step
    blackPanel = &MakeUi("BlackPanel", nullptr, {1000.0f, 2000.0f}).AddComponent<engine::Image>();
    ui = &world.scene().CreateObject("UIManager").AddComponent<UIManager>();
    ui->blackPanel = blackPanel;
    ui->moneyText_always = &MakeUi("Money", nullptr, {300.0f, 80.0f}).AddComponent<engine::Text>();
    ui->moneyText_clear = &MakeUi("Reward", nullptr, {300.0f, 80.0f}).AddComponent<engine::Text>();
  }

  // A scene flow that is never started: its current scene is whatever plan the test points
  // it at, which is all the fail screen and the buttons look at.
  GameManager& MakeIdleGameManager() {
    // Found by the singleton (its object is active) but never started: a disabled component
    // gets Awake and no Start, so no scene flow runs behind the test's back.
    engine::GameObject& holder = world.scene().CreateObject("GameManager");
    GameManager* created = nullptr;
    {
      // Adding and disabling share one scope, so the component is already disabled when its
      // construction ends.
      engine::Scene::ConstructionScope scope(world.scene());
      created = &holder.AddComponent<GameManager>();
      created->SetEnabled(false);
    }
    GameManager& game = *created;
    // The test's three plans replace whatever the component brought along; these are the scenes
    // that the fail screen and the buttons refer to.
    game.scenePlans.clear();
    for (SceneName name : {SceneName::Fail, SceneName::LevelClearAfter, SceneName::LevelFailAfter}) {
      auto& plan = world.scene().CreateObject("ScenePlan").AddComponent<ScenePlan>();
      plan.sceneName = name;
      game.scenePlans.emplace_back(&plan);
    }
    return game;
  }

  // The fail screen's gauge, decline button with its label, and countdown digits.
  void AddFailScreen() {
    engine::GameObject& gaugeObject = MakeUi("FailGauge", nullptr, {400.0f, 40.0f});
    auto& gauge = gaugeObject.AddComponent<SimpleGaugeBar>();
    gauge.fillRect = &MakeUi("Fill", &gaugeObject.transform(), {400.0f, 40.0f}).AddComponent<engine::Image>();
    // Starts the gauge empty, so a full bar later shows that the countdown filled it.
    gauge.SetPeroneManual(0.0f);
    ui->failGaugeBar = &gauge;
    engine::GameObject& decline = MakeUi("NoThanks", nullptr, {300.0f, 80.0f});
    decline.AddComponent<engine::Image>();
    ui->noThanksBtn = &decline.AddComponent<engine::Button>();
    // The label is a child of the button. The countdown fades this text while it switches the
    // button itself, so the test keeps a pointer to it.
    declineLabel = &MakeUi("Label", &decline.transform(), {300.0f, 80.0f}).AddComponent<engine::Text>();
    ui->countdownText = &MakeUi("Countdown", nullptr, {100.0f, 100.0f}).AddComponent<engine::Text>();
  }

  engine::Image* blackPanel = nullptr;
  engine::Text* declineLabel = nullptr;
  UIManager* ui = nullptr;
};

// The fade is stored as a function because its routine can be created only once the fixture's
// manager exists, and each case calls a different overload.
struct FadeCase {
  const char* name;
  engine::Color initial;
  std::function<engine::Routine(UIManager&)> fade;
  engine::Color start;  // the colour the fade blends from
  engine::Color end;
};

TEST_F(UIManagerTest, BlackPanelFadesOverItsTimeAndCatchesTouchesOnlyWhileFading) {
  const engine::Color red{1.0f, 0.0f, 0.0f, 0.0f};
  // Grey is the panel's colour before the later cases. The alpha-only fade must keep it, while
  // fades given a start colour must ignore it.
  const engine::Color grey{0.2f, 0.2f, 0.2f, 1.0f};
  // In the last case the separate alpha of 0.25 overrides blue's own alpha of 1; in the red case
  // the colour starts at alpha 0 and ends at 1.
  const FadeCase cases[] = {
      {"to black", {0.0f, 0.0f, 0.0f, 0.0f}, [](UIManager& m) { return m.BlackPanelRoutine(true, 0.5f); },
       {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
      {"to clear", {0.0f, 0.0f, 0.0f, 1.0f}, [](UIManager& m) { return m.BlackPanelRoutine(false, 0.5f); },
       {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
      {"alpha", grey, [](UIManager& m) { return m.BlackPanelRoutine(0.5f, 0.5f); }, grey, {0.2f, 0.2f, 0.2f, 0.5f}},
      {"start colour", grey, [red](UIManager& m) { return m.BlackPanelRoutine(red, 1.0f, 0.5f); }, red,
       {1.0f, 0.0f, 0.0f, 1.0f}},
      {"start and end colour", grey,
       [](UIManager& m) { return m.BlackPanelRoutine(engine::Color::white, engine::Color::blue, 0.25f, 0.5f); },
       engine::Color::white, {0.0f, 0.0f, 1.0f, 0.25f}},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The panel begins inactive and lets touches through, so both must be switched on by the
    // fade's first step, before a frame has run.
    blackPanel->color = c.initial;
    blackPanel->raycastTarget = false;
    blackPanel->gameObject().SetActive(false);

    engine::RoutineHandle fade = ui->StartCoroutine(c.fade(*ui));
    EXPECT_TRUE(blackPanel->gameObject().activeSelf());
    EXPECT_TRUE(blackPanel->raycastTarget);
    world.Frames(28);  // 29 of the 30 frames of 0.5 s have been blended
    ASSERT_TRUE(fade.IsRunning());
    // For "to black" the alpha is 29/30, about 0.967; for "alpha" it is 1 - 0.5 * 29/30, about
    // 0.517.
    engine::Color expected = engine::Color::Lerp(c.start, c.end, 29.0f / 30.0f);
    EXPECT_NEAR(blackPanel->color.b, expected.b, 1e-4f);
    EXPECT_NEAR(blackPanel->color.a, expected.a, 1e-4f);

    world.Frames(2);
    EXPECT_FALSE(fade.IsRunning());
    // Compared exactly, since the fade has to land on its end colour and not merely close to it.
    EXPECT_EQ(blackPanel->color.r, c.end.r);
    EXPECT_EQ(blackPanel->color.b, c.end.b);
    EXPECT_EQ(blackPanel->color.a, c.end.a);
    EXPECT_FALSE(blackPanel->raycastTarget);
    EXPECT_TRUE(blackPanel->gameObject().activeSelf()) << "stays shown; its alpha decides";
  }
}

TEST_F(UIManagerTest, MoneyTextsShowTheStoredMoneyAndTheFixedReward) {
  // This setter updates the text by itself; after SetMoney_LOCAL below, the test refreshes
  // explicitly.
  DataManager::SetMoneyAndRefresh(1234);
  EXPECT_EQ(ui->moneyText_always->text, "1234");
  DataManager::SetMoney_LOCAL(40);
  ui->RefreshAllUI();
  EXPECT_EQ(ui->moneyText_always->text, "40");
  // The reward text does not depend on the balance: it reads 250 with 40 stored.
  EXPECT_EQ(ui->moneyText_clear->text, "250");
}

TEST_F(UIManagerTest, ClearAndFailButtonsPayAndSwitchScenes) {
  GameManager& game = MakeIdleGameManager();
  DataManager::SetMoney_LOCAL(100);
  ui->OnClickedBtn_NextStage();
  // The starting 100 plus the fixed reward of 250.
  EXPECT_EQ(DataManager::Money_LOCAL(), 350);
  EXPECT_EQ(ui->moneyText_always->text, "350");
  EXPECT_TRUE(game.SceneEquals(SceneName::LevelClearAfter));

  ui->OnClickedBtn_Retry();
  EXPECT_EQ(DataManager::Money_LOCAL(), 350) << "a retry pays nothing";
  EXPECT_TRUE(game.SceneEquals(SceneName::LevelFailAfter));
}

TEST_F(UIManagerTest, SkipButtonAsksForTheSkipVideoAndPausesTheGame) {
  auto& ads = world.scene().CreateObject("AdManager").AddComponent<AdManager>();
  auto sdk = std::make_shared<RecordingSdk>();
  ads.SetSdkCalls(sdk);
  ui->OnClickedBtn_Skip();
  EXPECT_EQ(ads.recentRewardedVideoParam, RVTypeName::SkipRv_Level);
  EXPECT_EQ(sdk->rewarded, std::vector<std::string>{"default"});
  // The event name is a fixed prefix joined to the video type's name.
  EXPECT_EQ(sdk->events, std::vector<std::string>{"RewardVideoTrySkipRv_Level"});
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(UIManagerTest, FailCountdownRunsFiveSecondsThenFadesInTheDeclineButton) {
  GameManager& game = MakeIdleGameManager();
  // The countdown runs only while the current scene is Fail, so the plan is set before the routine
  // starts.
  game.nowScenePlan = game.GetScenePlan(SceneName::Fail);
  AddFailScreen();
  engine::RoutineHandle countdown = ui->StartCoroutine(ui->AwaitSkipRVRoutine());

  EXPECT_FLOAT_EQ(ui->failGaugeBar->fillRect->fillAmount(), 1.0f);
  EXPECT_EQ(ui->countdownText->text, "5");
  EXPECT_FALSE(ui->noThanksBtn->interactable);
  // The label is hidden through its alpha, with the red channel at 1, so fading in has to change
  // just the alpha.
  EXPECT_EQ(declineLabel->color.a, 0.0f);
  EXPECT_EQ(declineLabel->color.r, 1.0f);

  // Elapsed time after n more frames is (n + 1) / 60 s.
  struct Moment {
    int frame;
    const char* digits;
    float gaugeTarget;
  };
  int at = 0;
  // The digits round the remaining time up: 51/60 s leaves 4.15 s and shows 5, 66/60 s leaves 3.9
  // s and shows 4, and 299/60 s still shows 1. The gauge target falls evenly over the 300 frames
  // of five seconds, so the first moment expects 1 - 51/300 = 0.83.
  for (Moment m : {Moment{50, "5", 1.0f - 51.0f / 300.0f}, Moment{65, "4", 1.0f - 66.0f / 300.0f},
                   Moment{250, "1", 1.0f - 251.0f / 300.0f}, Moment{298, "1", 1.0f - 299.0f / 300.0f}}) {
    // The frame numbers count from the start, so each pass advances by the difference alone.
    world.Frames(m.frame - at);
    at = m.frame;
    EXPECT_EQ(ui->countdownText->text, m.digits) << m.frame;
    EXPECT_NEAR(ui->failGaugeBar->targetPerone, m.gaugeTarget, 1e-4f) << m.frame;
    EXPECT_FALSE(ui->noThanksBtn->interactable) << m.frame;
  }

  // At 303/60 s the five seconds are over: the button already responds while its label has only
  // begun to appear.
  world.Frames(302 - at);
  EXPECT_EQ(ui->countdownText->text, "0");
  EXPECT_TRUE(ui->noThanksBtn->interactable);
  EXPECT_GT(declineLabel->color.a, 0.0f);
  EXPECT_LT(declineLabel->color.a, 0.1f);
  ASSERT_TRUE(countdown.IsRunning());

  // A little over one second more, enough for the label to become opaque and the routine to end.
  world.Frames(62);
  EXPECT_EQ(declineLabel->color.a, 1.0f);
  EXPECT_FALSE(countdown.IsRunning());
}

TEST_F(UIManagerTest, FailCountdownEndsAtOnceWhenTheSceneLeavesFail) {
  GameManager& game = MakeIdleGameManager();
  game.nowScenePlan = game.GetScenePlan(SceneName::Fail);
  AddFailScreen();
  engine::RoutineHandle countdown = ui->StartCoroutine(ui->AwaitSkipRVRoutine());
  world.Frames(120);
  // Two seconds in, the text is kept as a copy, so any later change to the label shows up in the
  // comparison.
  std::string shown = ui->countdownText->text;

  game.nowScenePlan = game.GetScenePlan(SceneName::LevelClearAfter);
  world.Frame();
  EXPECT_FALSE(countdown.IsRunning());
  // Another five seconds, longer than the countdown had left, so a routine still at work would
  // change the digits or enable the button.
  world.Frames(300);
  EXPECT_EQ(ui->countdownText->text, shown);
  EXPECT_FALSE(ui->noThanksBtn->interactable);
}

TEST_F(UIManagerTest, SkyBoxFollowsTheStageSkyAndIgnoresUnknownValues) {
  ui->skyBox_ocean = std::make_shared<engine::Material>();
  ui->skyBox_winterNight = std::make_shared<engine::Material>();
  ui->ChangeSkyBox(SkyBoxTypeName::Ocean);
  EXPECT_EQ(engine::RenderSettings::skybox, ui->skyBox_ocean);
  ui->ChangeSkyBox(SkyBoxTypeName::WinterNight);
  EXPECT_EQ(engine::RenderSettings::skybox, ui->skyBox_winterNight);
  // A value outside the two skies must keep the current one. The two materials are separate
  // objects, so comparing pointers tells them apart.
  ui->ChangeSkyBox(static_cast<SkyBoxTypeName>(7));
  EXPECT_EQ(engine::RenderSettings::skybox, ui->skyBox_winterNight);
}

TEST_F(UIManagerTest, KeepsTheBannerStripClearWhenTheSceneStarts) {
  auto& strip = static_cast<engine::RectTransform&>(MakeUi("Admob", nullptr, {1000.0f, 50.0f}).transform());
  ui->admobPanel = strip.gameObject().AddComponent<engine::Image>();
  // The fixture ran its own frame before creating the UI manager, so this is the first frame the
  // manager sees. The image is assigned beforehand, and the strip grows from 50 to 200 units.
  world.Frame();
  EXPECT_FLOAT_EQ(strip.rect().height, 200.0f);
}

}  // namespace
}  // namespace marudo
