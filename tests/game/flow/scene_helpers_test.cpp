// The scene singletons and the small scene-wide services: particles, tutorial hints, the
// settings panel, canvas adaptation and the creative-filming mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ua_manager.h"
#include "game/common/curve_manager.h"
#include "game/common/layer_manager.h"
#include "game/common/particle_manager.h"
#include "game/flow/resolution_manager.h"
#include "game/flow/setting_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/ui/widgets/simple_anim.h"
#include "game/ui/widgets/simple_anim_parent.h"
#include "tests/support/test_world.h"

namespace marudo {
namespace {

// Each case builds a fresh TestWorld, adds the components under test, wires their public fields by
// hand, and then checks component state and the log. CountErrors compares whole messages, so a
// case can tell one error text from another and show that no further one was logged. The cases
// depend on order: screen size, plans and references are set before the manager is created or
// before the first frame runs, because that is when the managers act on them. Objects that are
// expected to die are watched through engine::Ref or looked up again, not through old pointers.
int CountErrors(testsupport::TestWorld& world, const std::string& text) {
  int count = 0;
  for (const std::string& error : world.log().Messages(engine::LogType::Error)) count += error == text ? 1 : 0;
  return count;
}

TEST(SceneSingletonTest, TheInstanceIsFoundOnceAndLookedUpAgainAfterItDies) {
  testsupport::TestWorld world;
  EXPECT_EQ(LayerManager::Instance(), nullptr);
  EXPECT_EQ(CountErrors(world, "싱글톤 예외발생"), 1);

  engine::GameObject& first = world.scene().CreateObject("Layers");
  auto& layers = first.AddComponent<LayerManager>();
  EXPECT_EQ(LayerManager::Instance(), &layers);
  EXPECT_EQ(LayerManager::Instance(), &layers);

  // The immediate destroy kills the first manager with no frame in between, so a cached pointer
  // that was not checked for life would still be returned by the next lookup.
  engine::DestroyImmediate(&first);
  auto& replacement = world.scene().CreateObject("Layers 2").AddComponent<LayerManager>();
  EXPECT_EQ(LayerManager::Instance(), &replacement);
  // The count is still 1 from the empty scene: neither the repeated lookup nor the one after the
  // destroy logged anything.
  EXPECT_EQ(CountErrors(world, "싱글톤 예외발생"), 1);
}

TEST(SceneSingletonTest, TheCurveManagerReportsItsAbsenceWithItsOwnText) {
  testsupport::TestWorld world;
  EXPECT_EQ(CurveManager::Instance(), nullptr);
  // The text is matched character for character, and the zero count below shows that the shared
  // singleton message is not logged as well.
  EXPECT_EQ(CountErrors(world, "?????? ????????"), 1);
  EXPECT_EQ(CountErrors(world, "싱글톤 예외발생"), 0);
}

TEST(ParticleManagerTest, EffectsAreFoundByTypeAndSpawnedPlayingWhereAsked) {
  testsupport::TestWorld world;
  auto& manager = world.scene().CreateObject("Particles").AddComponent<ParticleManager>();
  const engine::Prefab confetti("Confetti", [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
  // Both plans have the Confetti type, and only the first has a usable prefab, so the address
  // check below tells a first-match search from a last-match one.
  manager.particlePlans = {{ParticleTypeName::Confetti, confetti}, {ParticleTypeName::Confetti, engine::Prefab()}};
  EXPECT_EQ(manager.GetParticle(ParticleTypeName::Confetti), &manager.particlePlans[0]) << "the first match";
  EXPECT_EQ(manager.GetParticle(ParticleTypeName::Bleeding), nullptr);

  engine::GameObject& parent = world.scene().CreateObject("Env");
  // The parent stands away from the origin to separate world from local coordinates. The effect
  // must end at world (1, 2, 3); if the position were taken as local it would land at (11, 2, 3).
  parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
  const ParticlePlan& plan = *manager.GetParticle(ParticleTypeName::Confetti);
  engine::GameObject* underParent = plan.ParticleInstantiatePlay(&parent.transform(), {1.0f, 2.0f, 3.0f},
                                                                 engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  ASSERT_NE(underParent, nullptr);
  EXPECT_EQ(underParent->transform().parent(), &parent.transform());
  EXPECT_NEAR((underParent->transform().position() - engine::Vector3(1.0f, 2.0f, 3.0f)).magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR(engine::Quaternion::Angle(underParent->transform().rotation(), engine::Quaternion::Euler(0.0f, 90.0f, 0.0f)),
              0.0f, 1e-2f);
  EXPECT_TRUE(underParent->GetComponent<engine::ParticleSystem>()->isPlaying());

  // The count is checked before roots().back() is used: only if exactly one root was added is the
  // last one known to be the new effect.
  const std::size_t rootsBefore = world.scene().roots().size();
  // This overload takes a position and a lifetime in seconds instead of a parent and a rotation,
  // and the effect becomes a root of the scene.
  plan.ParticleInstantiatePlay({0.0f, 5.0f, 0.0f}, 0.5f);
  ASSERT_EQ(world.scene().roots().size(), rootsBefore + 1);
  const engine::Ref<engine::GameObject> timed(world.scene().roots().back()->gameObject());
  // The checks fall at 0.4 s and 0.6 s around the 0.5 s lifetime, which leaves 0.1 s on both sides
  // for rounding to whole frames.
  world.Seconds(0.4);
  EXPECT_TRUE(timed);
  world.Seconds(0.2);
  EXPECT_FALSE(timed) << "gone after its lifetime";
}

TEST(TutorialManagerTest, HintsShowAndHideThroughTheirAnimationAndUnplannedTypesAreIgnored) {
  testsupport::TestWorld world;
  auto& manager = world.scene().CreateObject("Tutorials").AddComponent<TutorialManager>();
  auto& left = world.scene().CreateObject("Left").AddComponent<SimpleAnim>();
  auto& hold = world.scene().CreateObject("Hold").AddComponent<SimpleAnim>();
  // Only two types get a plan. TapFastToPull is left out on purpose and serves as the unplanned
  // type further down.
  manager.tutorialPlans = {{TutorialTypeName::LeftHand, engine::Ref<SimpleAnim>(left)},
                           {TutorialTypeName::HoldToWalk, engine::Ref<SimpleAnim>(hold)}};
  world.Frame();

  manager.SetTutorialPlan(TutorialTypeName::HoldToWalk, true);
  EXPECT_TRUE(hold.isOn);
  EXPECT_FALSE(left.isOn);
  // The plan-less test elements report their missing curves at creation; the manager adds
  // nothing for a type it has no plan for.
  const std::size_t logged = world.log().Messages(engine::LogType::Error).size() +
                             world.log().Messages(engine::LogType::Warning).size();
  // Errors and warnings are added together, so a message of either kind for the unplanned type
  // would break the comparison with the earlier total.
  manager.SetTutorialPlan(TutorialTypeName::TapFastToPull, true);
  EXPECT_EQ(world.log().Messages(engine::LogType::Error).size() + world.log().Messages(engine::LogType::Warning).size(),
            logged);
  // The hold hint is still on from the first call, so only the left one can show that the switch
  // reaches every plan. Both are on before the final call, which makes both checks after it
  // meaningful.
  manager.SetAllTutorialPlan(true);
  EXPECT_TRUE(left.isOn);
  manager.SetAllTutorialPlan(false);
  EXPECT_FALSE(left.isOn);
  EXPECT_FALSE(hold.isOn);
}

TEST(SettingManagerTest, OpeningThePanelHidesTheOpenButtonAndCatchesTouchesBehindIt) {
  testsupport::TestWorld world;
  engine::Scene& scene = world.scene();
  auto& settings = scene.CreateObject("Settings").AddComponent<SettingManager>();
  engine::GameObject& openButton = scene.CreateObject("Open");
  auto& background = scene.CreateObject<engine::RectTransform>("Background").AddComponent<engine::Image>();
  engine::GameObject& panel = scene.CreateObject("Panel");
  auto& panelParent = panel.AddComponent<SimpleAnimParent>();
  // The toggle is a child of the panel and is not referenced by the settings, so its isOn shows
  // that the panel passes the switch down to its children.
  auto& toggle = scene.CreateObject("Toggle", &panel.transform()).AddComponent<SimpleAnim>();
  settings.settingOnBtn = engine::Ref<engine::GameObject>(openButton);
  settings.backgroundImg = engine::Ref<engine::Image>(background);
  settings.settingPanel = engine::Ref<SimpleAnimParent>(panelParent);
  world.Frame();

  // Opening comes first, then closing, so both directions start from the opposite state. The
  // button is active only while the panel is closed, and the background takes raycasts only while
  // it is open; left on, it would go on catching touches after closing.
  for (bool open : {true, false}) {
    settings.OnClickedBtn_SettingOn(open);
    EXPECT_EQ(settings.isSettingPanelOn, open);
    EXPECT_EQ(openButton.activeSelf(), !open);
    EXPECT_EQ(background.raycastTarget, open);
    EXPECT_EQ(toggle.isOn, open);
  }

  const std::size_t errors = world.log().Messages(engine::LogType::Error).size();
  settings.OnClickedBtn_GDPR(true);
  // Two frames pass before the count is compared, so an error logged a little after the click is
  // caught too.
  world.Frames(2);
  EXPECT_EQ(world.log().Messages(engine::LogType::Error).size(), errors) << "the consent request goes out quietly";
}

TEST(ResolutionManagerTest, CanvasesMatchWidthOnScreensAtLeastAsTallAsTheReferenceElseHeight) {
  struct Case {
    int width;
    int height;
    float match;
  };
  // Height divided by width decides. The reference gives 2688 / 1242, about 2.16, and an equal
  // ratio already counts as tall: 1242x2688 and 1000x2500 (2.5) match width with 0, while
  // 1000x2000 (2.0) and 2000x1000 (0.5) match height with 1.
  for (const Case c : {Case{1242, 2688, 0.0f}, Case{1000, 2500, 0.0f}, Case{1000, 2000, 1.0f}, Case{2000, 1000, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testsupport::TestWorld world;
    // The size must be set before the ResolutionManager is added, since no frame runs in this case
    // and the match is chosen on creation.
    engine::Screen::SetSize(c.width, c.height);
    engine::GameObject& canvas = world.scene().CreateObject<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    // One half is neither of the expected results, so a scaler the manager never touched fails in
    // each case.
    scaler.matchWidthOrHeight = 0.5f;
    auto& resolution = world.scene().CreateObject("Resolution").AddComponent<ResolutionManager>();
    // Nothing registers the scaler by hand; the manager has to find it in the scene.
    EXPECT_EQ(resolution.canvasScalers.size(), 1u);
    EXPECT_EQ(scaler.matchWidthOrHeight, c.match);
    EXPECT_FLOAT_EQ(resolution.TargetStandardResoultionCoeff(), 2688.0f / 1242.0f);
  }
}

TEST(ResolutionManagerTest, AResizedScreenChoosesTheMatchAgainAndTheCanvasIsScaledForItInTheSameFrame) {
  testsupport::TestWorld world;
  // Exactly half the reference in both directions, so the ratio is the same and the match starts
  // at 0.
  engine::Screen::SetSize(621, 1344);
  engine::GameObject& canvasObject = world.scene().CreateObject<engine::RectTransform>("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1242.0f, 2688.0f};
  world.scene().CreateObject("Resolution").AddComponent<ResolutionManager>();
  world.Frame();
  ASSERT_EQ(scaler.matchWidthOrHeight, 0.0f);

  // Landscape, then back to a portrait taller than the reference.
  engine::Screen::SetSize(1000, 700);
  world.Frame();
  EXPECT_EQ(scaler.matchWidthOrHeight, 1.0f);
  // With match 1 the scale follows height, 700 / 2688 or about 0.26. A canvas scaled before the
  // match changed would still use width and get 1000 / 1242, about 0.81.
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 700.0f / 2688.0f);
  // 2400 / 1080 is about 2.22, just above the reference ratio, so the match returns to width.
  engine::Screen::SetSize(1080, 2400);
  world.Frame();
  EXPECT_EQ(scaler.matchWidthOrHeight, 0.0f);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1080.0f / 1242.0f);
}

TEST(UAManagerTest, PlayAlwaysRunsInTheRealBuildModeAndKeepsOnlyLivingReplacements) {
  testsupport::TestWorld world;
  engine::Scene& scene = world.scene();
  auto& ua = scene.CreateObject("UA").AddComponent<UAManager>();
  ua.uaMode = UAMode::CTRMode;
  EXPECT_TRUE(ua.IsCTRMode());
  world.Frame();
  // A mode chosen before play does not survive the first frame, whatever the scene data held.
  EXPECT_EQ(ua.uaMode, UAMode::RealBuildMode);

  engine::GameObject& planObject = scene.CreateObject("ScenePlan");
  auto& scenePlan = planObject.AddComponent<ScenePlan>();
  scenePlan.sceneName = SceneName::LevelClear;
  engine::GameObject& original = scene.CreateObject("Camera 0", &planObject.transform());
  original.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  CameraTrChangePlan change;
  EXPECT_EQ(change.TitleStr(), "");
  change.scenePlan = engine::Ref<ScenePlan>(scenePlan);
  change.cameraPlansOriginal = {engine::Ref<CameraPlan>(original.AddComponent<CameraPlan>())};
  // One original stands against no replacement, so the counts differ until AddCameraPlan adds the
  // copy.
  EXPECT_TRUE(change.CameraCountsNotIdentical());
  change.AddCameraPlan();
  ASSERT_EQ(change.cameraPlansToChange.size(), 1u);
  EXPECT_FALSE(change.CameraCountsNotIdentical());
  const CameraPlan& copy = *change.cameraPlansToChange[0];
  // The name joins the scene's name and the index of the camera, here LevelClear and 0. The copy
  // hangs under the UAManager, not under the scene plan, but keeps the original's local position.
  EXPECT_EQ(copy.name(), "CTR CameraPlan : LevelClear 0");
  EXPECT_EQ(copy.transform().parent(), &ua.transform());
  EXPECT_EQ(copy.transform().localPosition(), engine::Vector3(1.0f, 2.0f, 3.0f));

  // Destroying the object leaves its dead entry in the list; RefreshCameraPlan is what removes it.
  engine::DestroyImmediate(&change.cameraPlansToChange[0]->gameObject());
  change.RefreshCameraPlan();
  EXPECT_TRUE(change.cameraPlansToChange.empty());
}

}  // namespace
}  // namespace marudo
