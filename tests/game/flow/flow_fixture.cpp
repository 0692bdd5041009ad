/*
 * Builds a small playable scene in code and drives it frame by frame for tests of the scene flow.
 * Build wires managers, panels and buttons together and fills the raw pointers that the other
 * helpers read, so it has to run before them. RunUntil steps the world, ReachSettled and Tap are
 * layered on it, and PlayTo chains them into one full stage, ending it by writing the outcome that
 * the waiting TestRound polls. RecordingSdk sits between the AdManager and the base SDK calls and
 * logs what passes, while the event helpers read the shared analytics record.
 */
#include "tests/game/flow/flow_fixture.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"
#include "game/flow/camera_plan.h"
#include "game/flow/player_controller.h"
#include "game/flow/scene_plan.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/progress_bar_set.h"
#include "game/ui/widgets/simple_gauge_bar.h"
#include "plugins/desktop_plugins.h"

namespace flowtest {

using marudo::SceneName;
using marudo::StageName;

// Raises inGameStarted before its first wait, so a test can see that the round is running and only
// then decide it. An outcome of true asks for LevelClear, false for Fail.
engine::Routine TestRound::InGameRoutine() {
  inGameStarted = true;
  // The optional keeps "not decided yet" apart from "failed": an outcome of false has a value and
  // ends the wait too.
  co_await engine::WaitUntil{[this] { return outcome.has_value(); }};
  marudo::GameManager::Instance()->MakeScene(*outcome ? SceneName::LevelClear : SceneName::Fail);
}

// Shifts the aim in the two in-game scenes only, and adds to the position instead of replacing it.
// With the default zero lead the aim stays as it came in.
void TestRound::AimCamera(SceneName scene, const marudo::CameraPlan&, float, marudo::CameraAim& aim) const {
  if (scene == SceneName::InGame_Mugungwha || scene == SceneName::InGame_Dalgona) aim.position += cameraLead;
}

// Stamps the call with the AdManager's clock at this moment. Without an owner the stamp is 0,
// which looks the same as a call made at clock 0.
void RecordingSdk::Note(std::string what) { calls.push_back({std::move(what), owner != nullptr ? owner->adTimer : 0}); }

// Compares the whole text, so a call with a placement is found only under its full form, such as
// "ShowRewarded default", not under "ShowRewarded".
int RecordingSdk::Count(std::string_view what) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& call) { return call.what == what; }));
}

std::vector<int> RecordingSdk::TimersOf(std::string_view what) const {
  std::vector<int> timers;
  for (const Call& call : calls) {
    if (call.what == what) timers.push_back(call.adTimer);
  }
  return timers;
}

// Noted before the base class runs, so the stamp shows the clock as it was when the request
// arrived.
void RecordingSdk::StartLumaSDK() {
  Note("StartLumaSDK");
  AdSdkCalls::StartLumaSDK();
}

// The request is recorded even when forwardRewarded is off; the flag only decides whether the base
// class hears of it.
void RecordingSdk::ShowRewarded(const std::string& placement) {
  Note("ShowRewarded " + placement);
  if (forwardRewarded) AdSdkCalls::ShowRewarded(placement);
}

// Both overloads append to the same list, so events keeps the order across calls with and without
// parameters. The parameters themselves are not kept here.
void RecordingSdk::SendEvent(const std::string& name) {
  events.push_back(name);
  AdSdkCalls::SendEvent(name);
}

void RecordingSdk::SendEvent(const std::string& name, const Tarnwell::HyperCasual::AnalyticsParameters& parameters) {
  events.push_back(name);
  AdSdkCalls::SendEvent(name, parameters);
}

// Answers from the remote map alone and never asks the base class. Using find leaves the map
// unchanged when a key is missing.
std::string RecordingSdk::GetValueForKey(const std::string& key) {
  const auto found = remote.find(key);
  return found != remote.end() ? found->second : std::string();
}

namespace {

// The object is created with a RectTransform as its transform, which is what makes the static_cast
// below valid.
engine::RectTransform& MakeRect(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                                engine::Vector2 position, engine::Vector2 size) {
  engine::GameObject& object = scene.CreateObject<engine::RectTransform>(name, &parent);
  auto& rect = static_cast<engine::RectTransform&>(object.transform());
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// A button at a screen point (the canvas centre is (500, 1000)).
engine::Button& MakeButton(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                           engine::Vector2 screenPoint, std::function<void()> onClick) {
  // Turns a screen point into an offset from the canvas centre: (100, 1900) becomes (-400, 900).
  // This only lands on the right pixel if the parent is itself centred on the canvas, as the root
  // and the full-size panels are.
  engine::RectTransform& rect =
      MakeRect(scene, name, parent, {screenPoint.x - 500.0f, screenPoint.y - 1000.0f}, {200.0f, 100.0f});
  // The Image gives the pointer something to hit; the Button beside it turns the hit into a click.
  rect.gameObject().AddComponent<engine::Image>();
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  button.onClick.Add(std::move(onClick));
  return button;
}

bool Contains(const std::vector<SceneName>& scenes, SceneName scene) {
  return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

}  // namespace

// The world member already exists when this body runs. The size must stay 1000 × 2000, because
// MakeButton subtracts half of it, 500 and 1000, as fixed numbers.
FlowTest::FlowTest() {
  engine::Screen::SetSize(1000, 2000);
  plugins::RegisterDesktopPlugins();
}

void FlowTest::Build(const SceneDataOptions& options) {
  engine::Scene& scene = world.scene();
  // Declared outside the block because the canvas is refreshed after the construction scope has
  // closed.
  engine::Canvas* canvas = nullptr;
  {
    // The whole scene is built before the first Awake, as a loaded scene is.
    engine::Scene::ConstructionScope construction(scene);

    engine::GameObject& eventSystem = scene.CreateObject("EventSystem");
    eventSystem.AddComponent<engine::EventSystem>();
    eventSystem.AddComponent<engine::StandaloneInputModule>();

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<engine::Camera>();

    engine::GameObject& canvasObject = scene.CreateObject<engine::RectTransform>("Canvas");
    canvas = &canvasObject.AddComponent<engine::Canvas>();
    engine::Transform& root = canvasObject.transform();

    engine::GameObject& uiObject = scene.CreateObject("UIManager");
    ui = &uiObject.AddComponent<marudo::UIManager>();
    ui->mainCanvas = engine::Ref<engine::Canvas>(canvas);

    // The one handler here that captures the fixture: it counts clicks so that a test can tell
    // whether the button itself received a tap.
    MakeButton(scene, "Settings", root, kCornerButton, [this] { ++cornerButtonClicks; });

    auto& money = MakeRect(scene, "Money", root, {0.0f, 900.0f}, {300.0f, 80.0f}).gameObject().AddComponent<engine::Text>();
    // Plain labels and fills are taken out of hit testing throughout this scene, so that they
    // neither block a button nor make a point count as being over UI.
    money.raycastTarget = false;
    ui->moneyText_always = engine::Ref<engine::Text>(money);

    // Full canvas size at the centre, so that offsets inside the panel equal offsets on the
    // canvas. The panel has no Image of its own and leaves its empty areas open to the field.
    clearPanel = &MakeRect(scene, "Panel : LevelClear", root, {}, {1000.0f, 2000.0f}).gameObject();
    auto& reward = MakeRect(scene, "Reward", clearPanel->transform(), {0.0f, 200.0f}, {300.0f, 80.0f})
                       .gameObject()
                       .AddComponent<engine::Text>();
    reward.raycastTarget = false;
    ui->moneyText_clear = engine::Ref<engine::Text>(reward);
    // The handler looks up the UIManager when it is clicked, not now, while the scene is still
    // being put together.
    MakeButton(scene, "Next", clearPanel->transform(), kNextButton,
               [] { marudo::UIManager::Instance()->OnClickedBtn_NextStage(); });

    // Skip sits on the same screen point as Next, (500, 400). Which one a tap reaches depends on
    // which of the two panels is showing.
    failPanel = &MakeRect(scene, "Panel : Fail", root, {}, {1000.0f, 2000.0f}).gameObject();
    MakeButton(scene, "Skip", failPanel->transform(), kSkipButton,
               [] { marudo::UIManager::Instance()->OnClickedBtn_Skip(); });
    engine::Button& retry = MakeButton(scene, "NoThanks", failPanel->transform(), kRetryButton,
                                       [] { marudo::UIManager::Instance()->OnClickedBtn_Retry(); });
    auto& retryLabel = MakeRect(scene, "Label", retry.transform(), {}, {200.0f, 100.0f}).gameObject().AddComponent<engine::Text>();
    // The label is as large as its button and lies on top of it, so with raycasts left on it would
    // be hit in place of the button's Image.
    retryLabel.raycastTarget = false;
    ui->noThanksBtn = engine::Ref<engine::Button>(retry);
    auto& countdown = MakeRect(scene, "Countdown", failPanel->transform(), {0.0f, 300.0f}, {100.0f, 100.0f})
                          .gameObject()
                          .AddComponent<engine::Text>();
    countdown.raycastTarget = false;
    ui->countdownText = engine::Ref<engine::Text>(countdown);
    engine::GameObject& failGauge = MakeRect(scene, "FailGauge", failPanel->transform(), {0.0f, 500.0f}, {400.0f, 40.0f}).gameObject();
    auto& failGaugeBar = failGauge.AddComponent<marudo::SimpleGaugeBar>();
    auto& failFill = MakeRect(scene, "Fill", failGauge.transform(), {}, {400.0f, 40.0f}).gameObject().AddComponent<engine::Image>();
    failFill.raycastTarget = false;
    failGaugeBar.fillRect = engine::Ref<engine::Image>(failFill);
    ui->failGaugeBar = engine::Ref<marudo::SimpleGaugeBar>(failGaugeBar);

    engine::GameObject& booster = MakeRect(scene, "BoosterRV", root, {400.0f, -900.0f}, {100.0f, 100.0f}).gameObject();
    auto& boosterPanel = booster.AddComponent<marudo::Panel_BoosterRV>();
    // One offer for each stage, matched by relatedStageName, so that the panel has something to
    // choose for whichever stage is current.
    for (auto [type, stage] : {std::pair{marudo::RVTypeName::BoosterRv_MugungwhaSpeed, StageName::Mugungwha},
                               std::pair{marudo::RVTypeName::BoosterRv_HotNeedle, StageName::Dalgona}}) {
      marudo::BoosterRVPlan plan;
      plan.boosterTypeName = type;
      plan.relatedStageName = stage;
      boosterPanel.boosterRVPlans.push_back(plan);
    }
    ui->panel_boosterRV = engine::Ref<marudo::Panel_BoosterRV>(boosterPanel);

    engine::GameObject& progress = MakeRect(scene, "Progress", root, {0.0f, 800.0f}, {400.0f, 40.0f}).gameObject();
    auto& progressSet = progress.AddComponent<marudo::ProgressBarSet>();
    auto& progressGauge = MakeRect(scene, "Gauge", progress.transform(), {}, {400.0f, 40.0f})
                              .gameObject()
                              .AddComponent<marudo::SimpleGaugeBar>();
    auto& progressFill = MakeRect(scene, "Fill", progressGauge.transform(), {}, {400.0f, 40.0f})
                             .gameObject()
                             .AddComponent<engine::Image>();
    progressFill.raycastTarget = false;
    progressGauge.fillRect = engine::Ref<engine::Image>(progressFill);
    progressSet.gaugeBar = engine::Ref<marudo::SimpleGaugeBar>(progressGauge);
    ui->progressBarSet = engine::Ref<marudo::ProgressBarSet>(progressSet);

    // The manual panels only need to exist and count their set-up calls, so a token size and no
    // Image will do.
    mugungwhaPanel = &MakeRect(scene, "ManualPanel_MugungWha", root, {}, {10.0f, 10.0f}).gameObject().AddComponent<TestPanel>();
    dalgonaPanel = &MakeRect(scene, "ManualPanel_Dalgona", root, {}, {10.0f, 10.0f}).gameObject().AddComponent<TestPanel>();

    ui->skyBox_winterNight = std::make_shared<engine::Material>("Skybox/WinterNight");
    ui->skyBox_ocean = std::make_shared<engine::Material>("Skybox/Ocean");

    // Last in the canvas, so it is drawn (and hit) above everything while a fade runs.
    auto& black = MakeRect(scene, "BlackPanel", root, {}, {}).gameObject().AddComponent<engine::Image>();
    // The zero size passed to MakeRect is replaced by stretching over the whole canvas.
    static_cast<engine::RectTransform&>(black.transform()).StretchToParent();
    black.color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    ui->blackPanel = engine::Ref<engine::Image>(black);

    engine::GameObject& stageObject = scene.CreateObject("StageManager");
    stages = &stageObject.AddComponent<marudo::StageManager>();
    stages->stageEnv = engine::Ref<engine::Transform>(scene.CreateObject("StageEnv").transform());
    stages->notImprotantEnv = engine::Ref<engine::Transform>(scene.CreateObject("NotImportantEnv").transform());
    stages->stageNameList = options.stageNameList;
    // The root carries a TestRound, the type that Round() asks the StageManager for. Both plans
    // share this one template.
    const engine::Prefab stageTemplate("TestStage", [](engine::GameObject& rootObject) { rootObject.AddComponent<TestRound>(); });
    marudo::StagePlan mugungwha;
    mugungwha.stageName = StageName::Mugungwha;
    mugungwha.relatedSceneName = SceneName::InGame_Mugungwha;
    mugungwha.stageTemplate = stageTemplate;
    mugungwha.nowManualPanelObject = engine::Ref<engine::GameObject>(mugungwhaPanel->gameObject());
    // Each ScenePlan gets two cameras, so 0 and 1 are the usable indices. The two stages take
    // different ones, which lets a test see whose choice was applied.
    mugungwha.cameraIndexToUse = 1;
    mugungwha.stageUniqueStr = "stage-mugungwha";
    mugungwha.skyBoxTypeName = marudo::SkyBoxTypeName::Ocean;
    mugungwha.startByMouseButtonDown = true;
    // Starts as a copy, so whatever is not reassigned below, such as stageTemplate, is shared with
    // the first plan. A field added above carries over to this stage as well.
    marudo::StagePlan dalgona = mugungwha;
    dalgona.stageName = StageName::Dalgona;
    dalgona.relatedSceneName = SceneName::InGame_Dalgona;
    dalgona.nowManualPanelObject = engine::Ref<engine::GameObject>(dalgonaPanel->gameObject());
    dalgona.cameraIndexToUse = 0;
    dalgona.stageUniqueStr = "stage-dalgona";
    dalgona.skyBoxTypeName = marudo::SkyBoxTypeName::WinterNight;
    dalgona.startByMouseButtonDown = options.dalgonaStartsOnPress;
    // The list takes copies, so the plans must be complete by here. Both stages are planned
    // whatever stageNameList says, so an option can list fewer stages than are planned.
    stages->stagePlans = {mugungwha, dalgona};

    scene.CreateObject("PlayerController").AddComponent<marudo::PlayerController>();

    engine::GameObject& adObject = scene.CreateObject("AdManager");
    ads = &adObject.AddComponent<marudo::AdManager>();
    // Set before the SDK is handed over, so that calls arriving through the AdManager are stamped
    // with its clock and not with 0.
    sdk->owner = ads;
    ads->SetSdkCalls(sdk);

    engine::GameObject& gameObject = scene.CreateObject("GameManager");
    const std::vector<SceneName> planned = {
        SceneName::Initialize,     SceneName::ConsistStage,     SceneName::TapToStart,
        SceneName::LevelClear,     SceneName::Fail,             SceneName::LevelClearAfter,
        SceneName::LevelFailAfter, SceneName::InGame_Mugungwha, SceneName::InGame_Dalgona};
    for (SceneName name : planned) {
      if (Contains(options.scenesWithoutPlan, name)) continue;
      engine::GameObject& planObject = scene.CreateObject("ScenePlan", &gameObject.transform());
      auto& plan = planObject.AddComponent<marudo::ScenePlan>();
      plan.sceneName = name;
      // A plan without cameras still exists as an object, which is a different fault from having
      // no plan at all.
      if (!Contains(options.scenesWithoutCameras, name)) {
        for (int j = 0; j < 2; ++j) {
          engine::GameObject& cameraPlan = scene.CreateObject("Camera " + std::to_string(j), &planObject.transform());
          cameraPlan.AddComponent<marudo::CameraPlan>();
          // Spreads the cameras so that a position tells both scene and index. For a scene whose
          // enum value is 3, camera 0 stands at (30, 0, -10) and camera 1 at (30, 100, -10),
          // turned by 90 degrees.
          cameraPlan.transform().SetPosition({static_cast<float>(name) * 10.0f, j * 100.0f, -10.0f});
          cameraPlan.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, j * 90.0f, 0.0f));
        }
      }
      // Has to follow the loop above, so that the camera children are already there when the plan
      // refreshes.
      plan.RefreshCameraPlans();
      if (name == SceneName::LevelClear) plan.sceneObjects = {engine::Ref<engine::GameObject>(clearPanel)};
      if (name == SceneName::Fail) plan.sceneObjects = {engine::Ref<engine::GameObject>(failPanel)};
    }
    // Added after its ScenePlan children and the other managers have been created.
    game = &gameObject.AddComponent<marudo::GameManager>();
  }
  canvas->Refresh();
}

// Tests the condition before each frame and once more after the last, so a condition that already
// holds costs no frame. The default 3000 frames at 1/60 second give up after 50 seconds of game
// time.
bool FlowTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    world.Frame();
  }
  return done();
}

// Returns void because gtest's ASSERT macros require it in a helper.
void FlowTest::ReachSettled(SceneName scene) {
  ASSERT_TRUE(RunUntil([&] { return InScene(scene); })) << "never reached " << marudo::ToString(scene);
  // Longer than any fade of the flow.
  world.Seconds(0.7);
  // Checked again because the flow could have moved on during the wait, and the caller relies on
  // still being in this scene.
  ASSERT_TRUE(InScene(scene));
}

// Press and release each get a frame of their own, so the game sees both edges. This serves stages
// that start on the press as well as those that start on the release.
void FlowTest::Tap(engine::Vector2 screenPoint) {
  world.script().Press(screenPoint);
  world.Frame();
  world.script().Release();
  world.Frame();
}

// Can be null while no round is in place, which is why PlayTo tests it before use.
TestRound* FlowTest::Round() const { return stages->GetRound<TestRound>(stages->nowStageName); }

void FlowTest::PlayTo(bool cleared) {
  ReachSettled(SceneName::TapToStart);
  Tap(kFreeSpot);
  // Waits for the round's routine to be running before deciding it. The null test comes first
  // because the condition is already evaluated before any frame has run.
  ASSERT_TRUE(RunUntil([&] { return Round() != nullptr && Round()->inGameStarted; }));
  Round()->outcome = cleared;
  ReachSettled(cleared ? SceneName::LevelClear : SceneName::Fail);
}

std::vector<std::string> FlowTest::EventNames() const {
  std::vector<std::string> names;
  for (const auto& event : analytics().RecordedEvents()) names.push_back(event.name);
  return names;
}

// An event sent without parameters yields an empty bundle, so the result has one entry for each
// matching event.
std::vector<engine::NativeBundle> FlowTest::EventsNamed(std::string_view name) const {
  std::vector<engine::NativeBundle> found;
  for (const auto& event : analytics().RecordedEvents()) {
    if (event.name == name) found.push_back(event.parameters.value_or(engine::NativeBundle{}));
  }
  return found;
}

// Wraps everything but strings in angle brackets, so a test can tell types apart: the string "3"
// gives 3, the 32-bit integer 3 gives <int 3>, and a missing key gives <absent>.
std::string FlowTest::Text(const engine::NativeBundle& bundle, std::string_view key) {
  const engine::NativeBundle::Value* value = bundle.get(key);
  if (value == nullptr) return "<absent>";
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  if (const auto* flag = std::get_if<bool>(value)) return *flag ? "<true>" : "<false>";
  if (const auto* number = std::get_if<std::int32_t>(value)) return "<int " + std::to_string(*number) + ">";
  return "<other>";
}

}  // namespace flowtest
