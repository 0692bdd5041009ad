/*
 * Tests the booster offer panel from assembly to reward, plus the progress gauge that is set up
 * from the same kind of stage plan. The fixture builds a panel with three stage-to-booster plans
 * and records the effects it raises. Tests assemble the panel for a stage, then click, press or
 * report a finished video, and look at the plan flags, the animation state and the recorded calls.
 * Assembly has to come first, because it selects the current plan that the button uses.
 */
#include "game/ui/panel_booster_rv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager.h"
#include "game/common/stage_plan.h"
#include "game/ui/progress_bar_set.h"
#include "game/ui/widgets/simple_anim.h"
#include "tests/game/ui/ui_test_fixture.h"

namespace marudo {
namespace {

// Stands in for the ad SDK: it keeps the requested placements for comparison and drops events,
// which these tests do not look at.
class RecordingSdk : public AdSdkCalls {
 public:
  void ShowRewarded(const std::string& placement) override { rewarded.push_back(placement); }
  void SendEvent(const std::string&) override {}
  std::vector<std::string> rewarded;
};

// Has no texture; the name is what lets a test tell one picture from another.
std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name) {
  auto sprite = engine::Sprite::Create(nullptr, engine::Rect(0.0f, 0.0f, 64.0f, 64.0f));
  sprite->name = name;
  return sprite;
}

// Fills in just the stage, which is what the booster lookup needs; the other fields keep their
// defaults.
StagePlan PlanOf(StageName stage) {
  StagePlan plan;
  plan.stageName = stage;
  return plan;
}

class PanelBoosterRVTest : public gameuitest::GameUiTest {
 protected:
  PanelBoosterRVTest() {
    engine::GameObject& object = MakeUi("BoosterPanel", nullptr, {300.0f, 300.0f}, [&](engine::GameObject& go) {
      go.AddComponent<engine::Image>();
      go.AddComponent<SimpleAnim>().animCurvPlans = ScaleAndFadePlans();
      panel = &go.AddComponent<Panel_BoosterRV>();
    });
    panel->representImg = &MakeUi("Represent", &object.transform(), {200.0f, 200.0f}).AddComponent<engine::Image>();
    // The picture covers the middle of the panel, so it must not take the touch meant for the
    // panel underneath.
    panel->representImg->raycastTarget = false;
    // Three stages have a plan; a stage outside this list serves as the case without an offer.
    panel->boosterRVPlans = {
        {RVTypeName::BoosterRv_MugungwhaSpeed, StageName::Mugungwha, MakeSprite("speed")},
        {RVTypeName::BoosterRv_HotNeedle, StageName::Dalgona, MakeSprite("needle")},
        {RVTypeName::BoosterRv_SeeTheMarbles, StageName::OddOrEven, MakeSprite("marbles")},
    };
    // The subscription is a member so that raised keeps collecting for the length of the test.
    effects = panel->onBoosterEffect.Add([this](RVTypeName type) { raised.push_back(type); });
    world.Frame();
  }

  SimpleAnim& anim() { return *panel->GetComponent<SimpleAnim>(); }

  Panel_BoosterRV* panel = nullptr;
  engine::Subscription effects;
  std::vector<RVTypeName> raised;
};

TEST_F(PanelBoosterRVTest, AssemblyOffersTheStagesBoosterWithItsPictureAndClearsEveryActivation) {
  // The stages come in a different order from the plan list, so picking a plan by position instead
  // of by stage would fail.
  for (auto [stage, type, picture] : {std::tuple{StageName::Dalgona, RVTypeName::BoosterRv_HotNeedle, "needle"},
                                      {StageName::OddOrEven, RVTypeName::BoosterRv_SeeTheMarbles, "marbles"},
                                      {StageName::Mugungwha, RVTypeName::BoosterRv_MugungwhaSpeed, "speed"}}) {
    SCOPED_TRACE(std::string(ToString(stage)));
    // Each pass starts dirty, with all flags set and the panel switched off, so the checks below
    // can hold only if assembly resets the flags and shows the offer again.
    for (BoosterRVPlan& plan : panel->boosterRVPlans) plan.isActivated = true;
    anim().SetAnim(false, false);
    world.Frames(25);

    panel->InitializeBoosterRVpanel(PlanOf(stage));
    ASSERT_NE(panel->nowBoosterRVPlan, nullptr);
    EXPECT_EQ(panel->nowBoosterRVPlan->boosterTypeName, type);
    EXPECT_EQ(panel->representImg->sprite->name, picture);
    for (const BoosterRVPlan& plan : panel->boosterRVPlans) EXPECT_FALSE(plan.isActivated);
    EXPECT_TRUE(anim().isOn) << "the offer is shown";
  }
}

TEST_F(PanelBoosterRVTest, AStageWithoutAPlanIsReportedAndOffersNothing) {
  panel->InitializeBoosterRVpanel(PlanOf(StageName::GlassBridge));
  EXPECT_EQ(panel->nowBoosterRVPlan, nullptr);
  EXPECT_FALSE(anim().isOn);
  bool named = false;
  for (const std::string& message : world.log().Messages(engine::LogType::Error)) {
    // Other errors may be logged too; one message naming the stage is enough.
    named |= message.find("no booster plan for stage GlassBridge") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

TEST_F(PanelBoosterRVTest, ASuccessfulVideoActivatesTheBoosterHidesTheOfferAndRunsItsEffectNextFrame) {
  panel->InitializeBoosterRVpanel(PlanOf(StageName::Mugungwha));
  world.Frames(25);

  // The flag and the hiding take effect inside this call, while the effect waits: raised is still
  // empty here and holds one entry after the next frame.
  panel->WhenSuccessBoosterRV(RVTypeName::BoosterRv_MugungwhaSpeed);
  EXPECT_TRUE(panel->GetBoosterRVPlan(RVTypeName::BoosterRv_MugungwhaSpeed)->isActivated);
  EXPECT_FALSE(panel->GetBoosterRVPlan(RVTypeName::BoosterRv_HotNeedle)->isActivated);
  EXPECT_FALSE(anim().isOn);
  EXPECT_TRUE(raised.empty());
  world.Frame();
  EXPECT_EQ(raised, std::vector<RVTypeName>{RVTypeName::BoosterRv_MugungwhaSpeed});

  // A success for an offer without a plan changes nothing.
  anim().SetAnim(true, false);
  // This type has no plan, so the panel stays on and the count stays at 1 even after two frames,
  // one more than a real effect needs.
  panel->WhenSuccessBoosterRV(RVTypeName::BoosterRv_KillAndRunHint);
  world.Frames(2);
  EXPECT_TRUE(anim().isOn);
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(PanelBoosterRVTest, TheButtonAsksForTheOffersVideo) {
  auto& ads = world.scene().CreateObject("AdManager").AddComponent<AdManager>();
  auto sdk = std::make_shared<RecordingSdk>();
  ads.SetSdkCalls(sdk);
  panel->InitializeBoosterRVpanel(PlanOf(StageName::Dalgona));
  // The click goes from the panel's current plan to the ad manager, which remembers the booster
  // type and passes the SDK the placement "default". The type therefore never reaches the SDK, and
  // the remembered value is what identifies the reward. Game time stands still once the video is
  // requested.
  panel->OnClickedRVBtn();
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "RV BTN PRESSED!BoosterRv_HotNeedle"));
  EXPECT_EQ(ads.recentRewardedVideoParam, RVTypeName::BoosterRv_HotNeedle);
  EXPECT_EQ(sdk->rewarded, std::vector<std::string>{"default"});
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(PanelBoosterRVTest, PressingThePanelSwellsItsPictureUntilRelease) {
  AddEventSystem();
  panel->InitializeBoosterRVpanel(PlanOf(StageName::Dalgona));
  // Gives the show animation time to play before the touch arrives.
  world.Frames(25);
  world.script().Press({500.0f, 1000.0f});
  world.Frame();
  // The swelling applies to the child picture, not to the panel that receives the press.
  EXPECT_FLOAT_EQ(panel->representImg->transform().localScale().x, Panel_BoosterRV::kPressedScale);
  world.script().Release();
  world.Frame();
  EXPECT_FLOAT_EQ(panel->representImg->transform().localScale().x, 1.0f);
}

TEST_F(PanelBoosterRVTest, ProgressGaugeIsResetRecolouredAndHiddenAtAssembly) {
  engine::GameObject& set = MakeUi("ProgressBarSet", nullptr, {400.0f, 40.0f}, [&](engine::GameObject& go) {
    go.AddComponent<engine::Image>();
    go.AddComponent<SimpleAnim>().animCurvPlans = ScaleAndFadePlans();
    go.AddComponent<ProgressBarSet>();
  });
  engine::GameObject& gaugeObject = MakeUi("Gauge", &set.transform(), {400.0f, 40.0f});
  auto& gauge = gaugeObject.AddComponent<SimpleGaugeBar>();
  gauge.background = &gaugeObject.AddComponent<engine::Image>();
  gauge.fillRect = &MakeUi("Fill", &gaugeObject.transform(), {400.0f, 40.0f}).AddComponent<engine::Image>();
  auto& progress = *set.GetComponent<ProgressBarSet>();
  progress.gaugeBar = &gauge;
  auto* setAnim = set.GetComponent<SimpleAnim>();
  setAnim->SetAnim(true, false);
  // The gauge starts at 0.7 with its set shown, so that the zero and the hidden state below must
  // come from the initialization.
  gauge.targetPerone = 0.7f;

  StagePlan plan = PlanOf(StageName::Dalgona);
  // Blue and red share no channel, so checking r and b on both images catches swapped colours.
  plan.guageBackgroundColor = engine::Color::blue;
  plan.guageFillRectColor = engine::Color::red;
  plan.fillRectSprite = MakeSprite("fill");
  progress.InitializeProgressBarSet(plan);
  EXPECT_EQ(gauge.targetPerone, 0.0f);
  EXPECT_EQ(gauge.fillRect->fillAmount(), 0.0f);
  EXPECT_EQ(gauge.background->color.b, 1.0f);
  EXPECT_EQ(gauge.background->color.r, 0.0f);
  EXPECT_EQ(gauge.fillRect->color.r, 1.0f);
  EXPECT_EQ(gauge.fillRect->color.b, 0.0f);
  EXPECT_EQ(gauge.fillRect->sprite, plan.fillRectSprite);
  EXPECT_FALSE(setAnim->isOn);
}

}  // namespace
}  // namespace marudo
