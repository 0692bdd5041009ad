/*
 * Runs the game as a chain of scenes: MakeScene swaps the current plan and starts a coroutine that
 * shows the scene's objects, does its work and, in many scenes, requests the next one. After a
 * clear or a fail the chain returns through Initialize, which empties the stage containers, to
 * ConsistStage, which builds a stage again. Apart from that, a hook in the engine loop runs
 * CameraStep, which reads the current plan, the round's aim and the shake offset. Awake has to
 * collect the plans before Start validates them and enters the first scene.
 */
#include "game/flow/game_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/engine_loop.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/render_settings.h"
#include "game/common/ad_pacing.h"
#include "game/common/data_manager.h"
#include "game/common/game_sounds.h"
#include "game/common/round.h"
#include "game/common/static_method.h"
#include "game/flow/stage_manager.h"
#include "game/ui/ui_manager.h"

namespace marudo {
namespace {

constexpr int kTargetFrameRate = 300;
// The level-numbered analytics events stop after this stage index.
constexpr int kLastNumberedLevel = 20;
constexpr float kFadeInSeconds = 0.6f;
constexpr float kFadeOutAfterStageSeconds = 0.3f;
constexpr float kPauseAfterStageSeconds = 1.0f;
constexpr float kShakeRestoreSeconds = 0.1f;
// The shadow distance eases by a fixed share per frame, whatever the frame time.
constexpr float kShadowDistanceEasing = 0.2f;

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

}  // namespace

void GameManager::Awake() {
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  stageManager = engine::Ref<StageManager>(StageManager::Instance());
  playerController = engine::Ref<PlayerController>(PlayerController::Instance());
  // Start reads scenePlans twice, to collect the scene objects and to validate, so the list must
  // be filled by now.
  RegisterScenePlans();
}

void GameManager::OnEnable() {
  // The loop is remembered so that OnDisable takes the hook off the same loop it was added to,
  // even if Current() has changed since.
  hookedLoop_ = engine::EngineLoop::Current();
  if (hookedLoop_ != nullptr) hookedLoop_->AddSystem(&cameraStepHook_);
}

void GameManager::OnDisable() {
  if (hookedLoop_ != nullptr) hookedLoop_->RemoveSystem(&cameraStepHook_);
  hookedLoop_ = nullptr;
}

void GameManager::Start() {
  RegisterAllSceneObjects();
  try {
    ValidateSceneData();
  } catch (const SceneDataError&) {
    // Refuse to run rather than read past a list later; the engine logs the message.
    SetEnabled(false);
    throw;
  }
  StartFlow();
}

void GameManager::StartFlow() {
  // The first scene change happens before the launch is counted and before the ad manager
  // starts, so the first Initialize is never an ad moment.
  MakeScene(SceneName::Initialize);
  DataManager::SetGameTurnOnCount_LOCAL(DataManager::GameTurnOnCount_LOCAL() + 1);
  if (AdPacing* ads = AdPacing::Instance()) ads->InitializeAdManager();
}

// Collects every fault before throwing, so one run reports the whole list. The required scenes
// start with the seven fixed ones and gain each listed stage's in-game scene once: two stages that
// share InGame_Dalgona add one entry.
void GameManager::ValidateSceneData() const {
  std::vector<std::string> faults;
  std::vector<SceneName> required = {SceneName::Initialize, SceneName::ConsistStage,   SceneName::TapToStart,
                                     SceneName::LevelClear, SceneName::Fail,           SceneName::LevelClearAfter,
                                     SceneName::LevelFailAfter};
  StageManager* stages = stageManager.get();
  if (stages == nullptr) {
    faults.push_back("no StageManager in the scene");
  } else if (stages->stageNameList.empty()) {
    faults.push_back("StageManager.stageNameList is empty");
  } else {
    for (StageName stage : stages->stageNameList) {
      const StagePlan* plan = stages->GetStagePlan(stage);
      if (plan == nullptr) {
        faults.push_back("no StagePlan for listed stage " + Quoted(ToString(stage)));
      } else if (std::find(required.begin(), required.end(), plan->relatedSceneName) == required.end()) {
        required.push_back(plan->relatedSceneName);
      }
    }
  }
  for (SceneName scene : required) {
    const ScenePlan* plan = GetScenePlan(scene);
    if (plan == nullptr) {
      // A plan whose camera references are all empty counts as having no camera, just like one
      // with an empty list.
      faults.push_back("no ScenePlan for scene " + Quoted(ToString(scene)));
    } else if (std::none_of(plan->cameraPlans.begin(), plan->cameraPlans.end(),
                            [](const engine::Ref<CameraPlan>& camera) { return static_cast<bool>(camera); })) {
      faults.push_back("the ScenePlan of scene " + Quoted(ToString(scene)) + " has no CameraPlan");
    }
  }
  if (faults.empty()) return;
  std::string message = "GameManager: the scene data cannot run the game: ";
  for (std::size_t i = 0; i < faults.size(); ++i) message += (i == 0 ? "" : "; ") + faults[i];
  message +=
      ". Every reachable scene needs a ScenePlan under the GameManager with at least one CameraPlan child, and "
      "stageNameList at least one stage, each with its StagePlan.";
  throw SceneDataError(message);
}

// Enters a scene, or leaves everything as it was when the scene is already current or has no plan.
// Nothing here stops the routine of the scene being left, so code in SceneRoutine that resumes
// after a wait may find another scene current.
void GameManager::MakeScene(SceneName targetSceneName) {
  if (nowScenePlan && nowScenePlan->sceneName == targetSceneName) {
    engine::Debug::LogWarning("현재 스텝과 같은 스텝으로 이동하려는 시도");
    return;
  }
  ScenePlan* target = GetScenePlan(targetSceneName);
  if (target == nullptr) {
    engine::Debug::LogError("GameManager: no ScenePlan for scene " + Quoted(ToString(targetSceneName)) +
                            "; the scene change is refused. Add its ScenePlan under the GameManager");
    return;
  }
  target->InitializeThisScenePlan();
  // A full collection was asked for here; destroyed objects are already freed at the end of
  // every frame, so there is nothing more to reclaim.
  previousScenePlan = nowScenePlan;
  nowScenePlan = engine::Ref<ScenePlan>(target);
  StartCoroutine(SceneRoutine(targetSceneName));
  if (AdPacing* ads = AdPacing::Instance()) ads->PlayInterstitalWhenSceneChanged();
}

bool GameManager::SceneEquals(SceneName sceneName) const {
  return nowScenePlan && nowScenePlan->sceneName == sceneName;
}

void GameManager::SetNowCameraIndex(int cameraIndex) {
  if (nowScenePlan) nowScenePlan->nowCameraIndex = cameraIndex;
}

int GameManager::CameraPlanCount(SceneName sceneName) {
  // Collects the plans afresh, so the count does not depend on Awake having run.
  RegisterScenePlans();
  const ScenePlan* plan = GetScenePlan(sceneName);
  return plan != nullptr ? static_cast<int>(plan->cameraPlans.size()) : 0;
}

ScenePlan* GameManager::GetScenePlan(SceneName sceneName) const {
  for (const auto& plan : scenePlans) {
    // If two plans carry the same scene name, the first registered one wins; empty references are
    // passed over.
    if (plan && plan->sceneName == sceneName) return plan.get();
  }
  return nullptr;
}

void GameManager::RegisterScenePlans() {
  scenePlans.clear();
  for (ScenePlan* plan : GetComponentsInChildren<ScenePlan>(true)) scenePlans.emplace_back(plan);
}

void GameManager::RegisterAllSceneObjects() {
  allSceneObjects.clear();
  for (const auto& plan : scenePlans) {
    if (!plan) continue;
    for (const auto& object : plan->sceneObjects) {
      // Several plans may list the same object; keeping it once means SetUI sets its state once
      // per scene change.
      if (std::find(allSceneObjects.begin(), allSceneObjects.end(), object) == allSceneObjects.end()) {
        allSceneObjects.push_back(object);
      }
    }
  }
}

void GameManager::SetUI(const std::vector<engine::Ref<engine::GameObject>>& targets) {
  if (UIManager* ui = UIManager::Instance()) ui->RefreshAllUI();
  // Walks all known objects rather than the targets, so whatever the last scene showed and this
  // one does not list is switched off. A target that is missing from allSceneObjects is left
  // untouched.
  for (const auto& object : allSceneObjects) {
    const bool shown = std::find(targets.begin(), targets.end(), object) != targets.end();
    StaticMethod::CustomSetActive(object, shown);
  }
}

// The work of one scene, started by MakeScene. The scene's objects are shown first, so that
// happens even when there is no stage manager and the routine ends early.
engine::Routine GameManager::SceneRoutine(SceneName sceneName) {
  engine::Debug::Log("step : " + std::string(ToString(sceneName)) + "에 들어왔습니다");
  if (ScenePlan* plan = GetScenePlan(sceneName)) SetUI(plan->sceneObjects);
  StageManager* stages = stageManager.get();
  if (stages == nullptr) co_return;

  switch (sceneName) {
    case SceneName::Initialize: {
      if (UIManager* ui = UIManager::Instance()) co_await ui->BlackPanelRoutine(true, kFadeInSeconds);
      // The stage manager may have been destroyed during the fade, so the reference is read again
      // before its containers are emptied.
      if (stages = stageManager.get(); stages == nullptr) co_return;
      StaticMethod::DestroyAllChildren(stages->stageEnv.get());
      StaticMethod::DestroyAllChildren(stages->notImprotantEnv.get());
      MakeScene(SceneName::ConsistStage);
      break;
    }
    case SceneName::ConsistStage: {
      StagePlan* plan = nullptr;
      // A test stage bypasses both the saved stage and the fallback to the first listed one; if it
      // has no plan, the error below ends the routine.
      if (stages->useTestStage) {
        engine::Debug::LogWarning("***************************STAGE TEST!***************************");
        plan = stages->GetStagePlan(stages->testStageName);
      } else {
        // LevelClearAfter moves this saved string on to the next stage, while a fail leaves it
        // alone, so a failed stage is built again.
        plan = stages->GetStagePlan(std::string_view(DataManager::RecentStageUniqueStr_LOCAL()));
        if (plan == nullptr) {
          engine::Debug::LogWarning(
              "recent unique str으로 스테이지를 찾을수 없었기 때문에, 첫번째 등록된 스테이지로 시작합니다.");
          if (!stages->stageNameList.empty()) plan = stages->GetStagePlan(stages->stageNameList.front());
        }
      }
      if (plan == nullptr) {
        engine::Debug::LogError("GameManager: no stage plan to assemble; check stageNameList and stagePlans");
        co_return;
      }
      stages->ConsistStage(plan->stageName);
      MakeScene(SceneName::TapToStart);
      break;
    }
    case SceneName::TapToStart: {
      const StageName stage = stages->nowStageName;
      StagePlan* plan = stages->GetStagePlan(stage);
      if (plan == nullptr) co_return;
      AdPacing* ads = AdPacing::Instance();
      if (ads != nullptr) {
        ads->SendEvent_LevelStart(stage, plan->analytics_attempts);
        const int stageIndex = DataManager::StageIndex_LOCAL();
        if (stageIndex <= kLastNumberedLevel) ads->SendEvent_Level_N_Start(stageIndex);
      }
      UIManager* ui = UIManager::Instance();
      if (ui != nullptr) ui->ChangeSkyBox(plan->skyBoxTypeName);
      if (nowScenePlan) nowScenePlan->nowCameraIndex = plan->cameraIndexToUse;
      // Both values are copied before the waits, so the code after them does not need the plan
      // pointer.
      const bool startOnPress = plan->startByMouseButtonDown;
      const SceneName inGameScene = plan->relatedSceneName;
      if (ui != nullptr) co_await ui->BlackPanelRoutine(false, kFadeInSeconds);
      co_await AwaitMouseButtonDownRoutine();
      // Stages that do not start on the press also wait for a release outside the UI; a release
      // over the UI is ignored and the wait goes on.
      if (!startOnPress) co_await AwaitMouseButtonUpRoutine();
      MakeScene(inGameScene);
      break;
    }
    case SceneName::LevelClear:
    case SceneName::Fail: {
      GameSounds::Play(sceneName == SceneName::LevelClear ? GameSoundName::ClearFanfare : GameSoundName::FailSting);
      // The clear and fail scenes have camera lists of their own, so the stage's camera index has
      // to be set again on the plan that is now current.
      if (StagePlan* plan = stages->GetStagePlan(stages->nowStageName); plan != nullptr && nowScenePlan) {
        nowScenePlan->nowCameraIndex = plan->cameraIndexToUse;
      }
      if (sceneName == SceneName::Fail) {
        if (UIManager* ui = UIManager::Instance()) co_await ui->AwaitSkipRVRoutine();
      }
      break;
    }
    case SceneName::LevelClearAfter: {
      // Coming straight from Fail means the stage was skipped, not won. The level-end event passes
      // true as its third argument in both cases, and this flag tells them apart.
      const bool playerWatchedRVtoSkip = previousScenePlan && previousScenePlan->sceneName == SceneName::Fail;
      engine::Debug::Log(playerWatchedRVtoSkip ? "Fail에서 SkipRV로 넘어온 경우" : "Clear의 버튼으로 넘어온 경우");
      const StageName stage = stages->nowStageName;
      StagePlan* plan = stages->GetStagePlan(stage);
      if (plan == nullptr) co_return;
      if (AdPacing* ads = AdPacing::Instance()) {
        ads->SendEvent_LevelEnd(stage, plan->analytics_attempts, true, playerWatchedRVtoSkip);
        // Read before the index is raised below, so the end event carries the number of the stage
        // just finished.
        const int stageIndex = DataManager::StageIndex_LOCAL();
        if (stageIndex <= kLastNumberedLevel) ads->SendEvent_Level_N_End(stageIndex);
        if (DataManager::BigStageIndex_LOCAL() == 0) ads->SendEvent_TutorialCompleted(stage);
      }
      // Cleared only after the level-end event has sent it.
      plan->analytics_attempts = 0;
      // When there is no next plan, the saved string stays and the same stage is built again,
      // though the stage index still rises.
      if (const StagePlan* next = stages->GetNextStagePlan(stage)) {
        DataManager::SetRecentStageUniqueStr_LOCAL(next->stageUniqueStr);
      }
      DataManager::SetStageIndex_LOCAL(DataManager::StageIndex_LOCAL() + 1);
      if (UIManager* ui = UIManager::Instance()) co_await ui->BlackPanelRoutine(true, kFadeOutAfterStageSeconds);
      co_await engine::WaitForSeconds{kPauseAfterStageSeconds};
      MakeScene(SceneName::Initialize);
      break;
    }
    case SceneName::LevelFailAfter: {
      const StageName stage = stages->nowStageName;
      StagePlan* plan = stages->GetStagePlan(stage);
      if (plan == nullptr) co_return;
      // Raised before it is sent, so after a reset to 0 the first fail reports 1, the retry's
      // start event reports 1 and a second fail reports 2.
      plan->analytics_attempts += 1;
      if (AdPacing* ads = AdPacing::Instance()) ads->SendEvent_LevelEnd(stage, plan->analytics_attempts, false, false);
      if (UIManager* ui = UIManager::Instance()) co_await ui->BlackPanelRoutine(true, kFadeOutAfterStageSeconds);
      co_await engine::WaitForSeconds{kPauseAfterStageSeconds};
      MakeScene(SceneName::Initialize);
      break;
    }
    default: {
      if (!IsInGameScene(sceneName)) break;
      // The round exists only once ConsistStage has assembled the stage, so it is looked up here
      // and not kept from an earlier scene.
      RoundBase* round = stages->GetRound(stages->nowStageName);
      if (round == nullptr) {
        engine::Debug::LogError("GameManager: scene " + Quoted(ToString(sceneName)) + " has no assembled round for stage " +
                                Quoted(ToString(stages->nowStageName)) + "; the stage template's root needs its round");
        break;
      }
      // The round owns its routine, so it ends with the stage copy if that goes first.
      const engine::RoutineHandle inGame = round->StartCoroutine(round->InGameRoutine());
      // Waits for the round to end but requests no scene afterwards; the move to LevelClear or
      // Fail is not made in this case.
      co_await inGame;
      break;
    }
  }
  co_await engine::NextFrame{};
}

// Polls once per frame, starting with the current one, and ignores presses over the UI, so tapping
// a button does not start the round.
engine::Routine GameManager::AwaitMouseButtonDownRoutine() {
  while (true) {
    if (engine::Input::GetMouseButtonDown(0)) {
      const engine::Vector3 position = StaticMethod::MousePosition();
      if (!StaticMethod::IsPointerOverUIObject({position.x, position.y})) co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine GameManager::AwaitMouseButtonUpRoutine() {
  while (true) {
    if (engine::Input::GetMouseButtonUp(0)) {
      const engine::Vector3 position = StaticMethod::MousePosition();
      if (!StaticMethod::IsPointerOverUIObject({position.x, position.y})) co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine GameManager::AwaitGetKeyDownRoutine(engine::KeyCode keycode) {
  while (!engine::Input::GetKeyDown(keycode)) co_await engine::NextFrame{};
}

engine::Routine GameManager::AwaitSpaceIfEditor(float f) { co_await engine::WaitForSeconds{f}; }

float GameManager::CalcVertivalFOV(float hFOVInDeg, float aspectRatio) {
  const float hFOVInRad = hFOVInDeg * engine::Mathf::Deg2Rad;
  const float vFOVInRad = 2.0f * std::atan(std::tan(hFOVInRad / 2.0f) / aspectRatio);
  return vFOVInRad * engine::Mathf::Rad2Deg;
}

void GameManager::CameraShake(float shakeRadius, float shakeSec) {
  // Two shake routines running together would both write cameraShakeOffset, and the older one
  // would pull the newer one's offset to zero.
  if (nowCameraShakingRoutine.IsRunning()) StopCoroutine(nowCameraShakingRoutine);
  nowCameraShakingRoutine = StartCoroutine(CameraShakeRoutine(shakeRadius, shakeSec));
}

// Works in two phases: a new random offset of length shakeRadius each frame for shakeSec, then a
// short return to zero. It only writes cameraShakeOffset; CameraStep applies it.
engine::Routine GameManager::CameraShakeRoutine(float shakeRadius, float shakeSec) {
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    cameraShakeOffset = shakeRadius * engine::Random::onUnitSphere();
    // Written as a negated test so that a NaN ends the loop too: a duration of 0 with a frame time
    // of 0 gives 0/0, which compares false.
    if (!(elapsed / shakeSec <= 1.0f)) break;
    co_await engine::NextFrame{};
  }
  elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    const float u = elapsed / kShakeRestoreSeconds;
    // Starts from the already reduced offset, so it fades faster than a straight line: with frames
    // of 0.02 s the factor is 0.2, 0.4, 0.6 and the offset left is 0.8, 0.48, 0.192 of the first.
    cameraShakeOffset = engine::Vector3::Lerp(cameraShakeOffset, engine::Vector3::zero, engine::Mathf::Clamp01(u));
    if (u > 1.0f) {
      cameraShakeOffset = engine::Vector3::zero;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void GameManager::CameraStep() {
  // Manual control halts the whole step, so accumTime, the field of view and the shadow distance
  // stand still as well.
  if (isCameraManualControl) return;
  ScenePlan* scenePlan = nowScenePlan.get();
  engine::Camera* camera = mainCamera.get();
  if (scenePlan == nullptr || camera == nullptr) return;
  CameraPlan* plan = scenePlan->NowCameraPlan();
  if (plan == nullptr) return;

  const float dt = engine::Time::deltaTime();
  scenePlan->accumTime += dt;
  engine::Transform& cameraTransform = camera->transform();
  const engine::Vector3 current = cameraTransform.position();

  if (scenePlan->sceneName == SceneName::Initialize) {
    cameraTransform.SetPosition(current + cameraShakeOffset);
    cameraTransform.SetRotation(engine::Quaternion::identity);
  } else {
    CameraAim aim;
    aim.position = plan->transform().position();
    aim.rotation = plan->transform().localRotation();
    const bool snap = scenePlan->sceneName == SceneName::TapToStart;
    // TapToStart puts the camera on its plan at once. Elsewhere it covers a share of the distance:
    // at speed 2.5 and a frame of 0.02 s the factor is 0.05, so a camera 10 units away moves 0.5.
    aim.positionFactor = snap ? 1.0f : engine::Mathf::Clamp01(plan->cameraPosSpeed * dt);
    aim.rotationFactor = snap ? 1.0f : plan->cameraRotSpeed * dt;
    if (StageManager* stages = stageManager.get()) {
      if (const RoundBase* round = stages->GetRound(stages->nowStageName)) {
        // The plan's values are filled in first, so a round that changes nothing in aim leaves the
        // plain move towards the plan.
        round->AimCamera(scenePlan->sceneName, *plan, scenePlan->accumTime, aim);
      }
    }
    // Clamped again because the round may have replaced the factor; above 1 the camera would
    // overshoot its target.
    const float kp = engine::Mathf::Clamp01(aim.positionFactor);
    cameraTransform.SetPosition(current + (aim.position - current) * kp + cameraShakeOffset);
    cameraTransform.SetRotation(engine::Quaternion::Lerp(cameraTransform.rotation(), aim.rotation, aim.rotationFactor));
  }

  if (useDynamicFov) {
    // The target is the standard angle plus the plan's offset: 60 and 5 aim for 65, and at speed
    // 2.5 a frame of 0.02 s moves it from 60 to 60.25.
    camera->fieldOfView = engine::Mathf::Lerp(camera->fieldOfView, standardFov + plan->fovOffset, dt * plan->fovSpeed);
  }
  // With a plan distance of 50, a shadow distance of 100 goes to 90, then 82, so a higher frame
  // rate settles sooner.
  engine::RenderSettings::shadowDistance = engine::Mathf::Lerp(
      engine::RenderSettings::shadowDistance, static_cast<float>(plan->shadowMaxDist), kShadowDistanceEasing);
}

}  // namespace marudo
