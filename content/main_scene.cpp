/*
 * Assembles the complete game scene in code: layers, camera, light, managers, canvas, a ScenePlan
 * for each SceneName, the stages with their cameras, and at the end the GameManager component. The
 * order carries dependencies: the canvas is built from managers that must already exist, and the
 * stage builders need the canvas's panel parent and the scene plans. Stages reach the scene
 * through SceneBuildContext, which creates cameras and counts them per scene, so that one index
 * selects a stage's camera in all the shared scenes. Default cameras are filled in after the
 * stages have run, because only then is it known which scenes have none.
 */
#include "content/main_scene.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/contestants/chasing_ui_template.h"
#include "content/contestants/contestant_templates.h"
#include "content/contestants/human_clips.h"
#include "content/contestants/skin_catalogue.h"
#include "content/effects/particle_effects.h"
#include "content/ui/main_canvas.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/layer_mask.h"
#include "engine/core/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/standalone_input_module.h"
#include "game/ads/ua_manager.h"
#include "game/common/curve_manager.h"
#include "game/common/layer_manager.h"
#include "game/common/particle_manager.h"
#include "game/contestants/animation_manager.h"
#include "game/contestants/skin_manager.h"
#include "game/flow/player_controller.h"
#include "game/flow/resolution_manager.h"
#include "game/flow/scene_plan.h"
#include "game/flow/tutorial_manager.h"
#include "game/ui/compliment_manager.h"
#include "game/ui/simple_pop_up_manager.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;
using marudo::SceneName;

// The stage is laid out around the origin, its play direction +z; a portrait phone sees it
// from behind and above. In-game cameras are offsets from the round's player.
const CameraSetup kOverviewCamera{.position = {0.0f, 9.0f, -12.0f}, .eulerAngles = {35.0f, 0.0f, 0.0f}};
const CameraSetup kTapToStartCamera{.position = {0.0f, 7.5f, -10.0f}, .eulerAngles = {32.0f, 0.0f, 0.0f}};
const CameraSetup kInGameCamera{.position = {0.0f, 6.0f, -8.5f}, .eulerAngles = {30.0f, 0.0f, 0.0f}};
const CameraSetup kLevelClearCamera{
    .position = {0.0f, 4.5f, -7.0f}, .eulerAngles = {22.0f, 0.0f, 0.0f}, .cameraPosSpeed = 2.0f, .fovOffset = -6.0f};
// The steepest of these views, 52 degrees down against 22 for a cleared level.
const CameraSetup kFailCamera{
    .position = {0.0f, 11.0f, -8.0f}, .eulerAngles = {52.0f, 0.0f, 0.0f}, .cameraPosSpeed = 1.5f};

// Scenes that every stage passes through, whose camera lists are kept equally long.
// AddStageCameras adds its three cameras by name, so a scene added here also needs a setup there,
// or its list falls one behind.
const std::vector<SceneName>& SharedStageScenes() {
  static const std::vector<SceneName> scenes = {SceneName::TapToStart, SceneName::LevelClear, SceneName::Fail};
  return scenes;
}

// In-game scenes are tested first because they all share one view; a scene named nowhere here gets
// the overview. The result serves as camera 0 of the shared scenes, as padding for an empty list,
// and as the fallback for scenes no stage gave a camera.
CameraSetup DefaultCamera(SceneName scene) {
  if (IsInGameScene(scene)) return kInGameCamera;
  switch (scene) {
    case SceneName::TapToStart:
      return kTapToStartCamera;
    case SceneName::LevelClear:
      return kLevelClearCamera;
    case SceneName::Fail:
      return kFailCamera;
    default:
      return kOverviewCamera;
  }
}

// Names and collision rules go through static calls, so they are not tied to the one scene being
// built.
void SetUpLayers() {
  engine::LayerMask::SetLayerName(kBottomLayer, "Bottom");
  engine::LayerMask::SetLayerName(kParticipantLayer, "Participant");
  engine::LayerMask::SetLayerName(kDalgonaPieceLayer, "DalgonaPiece");
  engine::LayerMask::SetLayerName(kDebrisLayer, "Debris");
  // Contestants go through candy pieces and falling fragments instead of being shoved by
  // them; everything else collides, the debris with the ground it lands on included.
  engine::Physics::IgnoreLayerCollision(kParticipantLayer, kDalgonaPieceLayer);
  engine::Physics::IgnoreLayerCollision(kParticipantLayer, kDebrisLayer);
}

// Each call makes a new material, so recolouring one sky leaves the other alone.
std::shared_ptr<engine::Material> SkyMaterial(std::string name, Color top, Color horizon, Color ground) {
  auto sky = std::make_shared<engine::Material>("Skybox/Gradient");
  sky->name = std::move(name);
  sky->SetColor("_SkyColor", top);
  sky->SetColor("_HorizonColor", horizon);
  sky->SetColor("_GroundColor", ground);
  return sky;
}

// What a stage builder sees of the scene under construction. It holds references into
// BuildMainScene's block and dies with it, so a builder must not keep the context for later use.
class SceneBuildContext final : public StageContentContext {
 public:
  SceneBuildContext(engine::Scene& scene, engine::Transform& stagePanels, marudo::StageManager& stages,
                    std::map<SceneName, marudo::ScenePlan*> plans)
      : scene_(scene), stagePanels_(stagePanels), stages_(stages), plans_(std::move(plans)) {}

  engine::Scene& scene() override { return scene_; }
  engine::Transform& stagePanelParent() override { return stagePanels_; }
  marudo::StageManager& stageManager() override { return stages_; }

  // The camera's index is the length of the scene's list before the push, which is also the number
  // in the object's name: the first is "Camera 0". Setup and object are added together, so setups_
  // mirrors the cameras under the plan. A scene without a plan makes at() throw std::out_of_range.
  marudo::CameraPlan& AddCameraPlan(SceneName scene, const CameraSetup& setup) override {
    std::vector<CameraSetup>& cameras = setups_[scene];
    cameras.push_back(setup);
    marudo::ScenePlan& plan = *plans_.at(scene);
    engine::GameObject& object =
        scene_.CreateObject("Camera " + std::to_string(cameras.size() - 1), &plan.gameObject().transform());
    object.transform().SetPosition(setup.position);
    object.transform().SetLocalRotation(engine::Quaternion::Euler(setup.eulerAngles));
    auto& camera = object.AddComponent<marudo::CameraPlan>();
    camera.cameraPosSpeed = setup.cameraPosSpeed;
    camera.cameraRotSpeed = setup.cameraRotSpeed;
    camera.fovOffset = setup.fovOffset;
    camera.fovSpeed = setup.fovSpeed;
    camera.shadowMaxDist = setup.shadowMaxDist;
    return camera;
  }

  // With only camera 0 in each shared scene, the first stage gets index 1 and the next one 2. If a
  // stage had added one extra Fail camera, the lists would hold 2, 2 and 3: index becomes 3, the
  // two shorter lists get one repeat each, and the new cameras all land at position 3.
  int AddStageCameras(const CameraSetup& tapToStart, const CameraSetup& levelClear, const CameraSetup& fail) override {
    // A stage that added to one of these scenes on its own would shift the shared index; the
    // shorter lists repeat their last camera so the index means the same in all three.
    std::size_t index = 0;
    for (SceneName scene : SharedStageScenes()) index = std::max(index, setups_[scene].size());
    for (SceneName scene : SharedStageScenes()) {
      // One arm of the conditional is a temporary, so its result is a copy even when back() is
      // chosen. AddCameraPlan needs that: it goes on reading the setup after a push_back that may
      // have moved the list's elements.
      while (setups_[scene].size() < index)
        AddCameraPlan(scene, setups_[scene].empty() ? DefaultCamera(scene) : setups_[scene].back());
    }
    AddCameraPlan(SceneName::TapToStart, tapToStart);
    AddCameraPlan(SceneName::LevelClear, levelClear);
    AddCameraPlan(SceneName::Fail, fail);
    // Measured before the three additions, so it is the position they have just taken.
    return static_cast<int>(index);
  }

  // An empty list counts as no camera, because looking a scene up with operator[] is enough to
  // create one.
  bool HasCameras(SceneName scene) const {
    const auto found = setups_.find(scene);
    return found != setups_.end() && !found->second.empty();
  }

 private:
  engine::Scene& scene_;
  engine::Transform& stagePanels_;
  marudo::StageManager& stages_;
  // Points at components that belong to the scene; the map owns nothing.
  std::map<SceneName, marudo::ScenePlan*> plans_;
  // Setups per scene in camera order; a list's length is the next free index there.
  std::map<SceneName, std::vector<CameraSetup>> setups_;
};

// Puts the manager on a root object of its own. Inside the construction scope Awake has not run
// yet when this returns, so the caller can still fill in the manager's fields.
template <class T>
T& AddManager(engine::Scene& scene, const char* name) {
  return scene.CreateObject(name).AddComponent<T>();
}

// The two keys of nCurveEaseOut fix the cubic exactly. Halfway, the end value contributes 0.5 and
// the start slope 0.125 × 3, together 0.875, which is 1 − 0.5³.
void SetUpCurves(marudo::CurveManager& curves) {
  // A cubic ease-out, 1 − (1 − t)³: reaches 1 at 1 with a flat end, steeper than easeOutCurv.
  curves.nCurveEaseOut =
      engine::AnimationCurve{engine::Keyframe(0.0f, 0.0f, 3.0f, 3.0f), engine::Keyframe(1.0f, 1.0f, 0.0f, 0.0f)};
  curves.easeOutCurv = engine::AnimationCurve::EaseOut();
  curves.easeInCurv = engine::AnimationCurve::EaseIn();
  curves.easeInOutCurv = engine::AnimationCurve::EaseInOutCurve();
  curves.mountainCurv = engine::AnimationCurve::Mountain();
  curves.mountainReverseCurv = engine::AnimationCurve::MountainReverse();
}

// Built from the same constants SetUpLayers names, so renumbering a layer takes one change in the
// header. The debris layer fills collidedWithBottomLayer, as its pieces are the ones that land on
// the ground.
void SetUpLayerManager(marudo::LayerManager& layers) {
  layers.bottomLayerMask = engine::LayerMask::FromLayer(kBottomLayer);
  layers.participantLayerMask = engine::LayerMask::FromLayer(kParticipantLayer);
  layers.dalgonaPieceLayerMask = engine::LayerMask::FromLayer(kDalgonaPieceLayer);
  layers.collidedWithBottomLayer = engine::LayerMask::FromLayer(kDebrisLayer);
}

}  // namespace

// The inner block sets the life of the construction scope, the plan map and the stage context.
// What remains afterwards belongs to the scene, and the returned struct merely refers to it.
MainScene BuildMainScene(engine::Scene& scene, const MainSceneOptions& options) {
  MainScene built;
  {
    // A loaded scene is complete before its first Awake; so is this one.
    engine::Scene::ConstructionScope construction(scene);
    SetUpLayers();

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(kOverviewCamera.position);
    cameraObject.transform().SetRotation(engine::Quaternion::Euler(kOverviewCamera.eulerAngles));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    camera.farClipPlane = 500.0f;
    built.mainCamera = engine::Ref<engine::Camera>(camera);
    cameraObject.AddComponent<engine::AudioListener>();

    engine::GameObject& lightObject = scene.CreateObject("Directional Light");
    lightObject.transform().SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    auto& light = lightObject.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = Color(1.0f, 0.96f, 0.9f);
    light.intensity = 1.1f;
    light.shadows = engine::LightShadows::Soft;
    // Render settings are static, so this light and the skybox below replace those of a scene
    // built earlier in the same process.
    engine::RenderSettings::sun = engine::Ref<engine::Light>(light);

    engine::GameObject& eventSystem = scene.CreateObject("EventSystem");
    eventSystem.AddComponent<engine::EventSystem>();
    eventSystem.AddComponent<engine::StandaloneInputModule>();

    engine::Transform& stageEnv = scene.CreateObject("StageEnv").transform();
    engine::Transform& notImportantEnv = scene.CreateObject("NotImportantEnv").transform();

    auto& stages = AddManager<marudo::StageManager>(scene, "StageManager");
    stages.stageEnv = engine::Ref<engine::Transform>(stageEnv);
    stages.notImprotantEnv = engine::Ref<engine::Transform>(notImportantEnv);
    stages.participantTemplate = ParticipantTemplate();
    stages.devilTemplate = DevilTemplate();
    stages.chasingUITemplate = ChasingUiTemplate();
    built.stageManager = engine::Ref<marudo::StageManager>(stages);

    SetUpLayerManager(AddManager<marudo::LayerManager>(scene, "LayerManager"));
    SetUpCurves(AddManager<marudo::CurveManager>(scene, "CurveManager"));
    AddManager<marudo::ParticleManager>(scene, "ParticleManager").particlePlans = EffectParticlePlans();
    AddManager<marudo::SkinManager>(scene, "SkinManager").skinPlans = ContestantSkinPlans();
    AddManager<marudo::AnimationManager>(scene, "AnimationManager").animCategoryPlans = ContestantAnimCategoryPlans();
    AddManager<marudo::PlayerController>(scene, "PlayerController");
    AddManager<marudo::UAManager>(scene, "UAManager");
    auto& tutorials = AddManager<marudo::TutorialManager>(scene, "TutorialManager");
    auto& settings = AddManager<marudo::SettingManager>(scene, "SettingManager");
    built.settingManager = engine::Ref<marudo::SettingManager>(settings);
    auto& compliments = AddManager<marudo::ComplimentManager>(scene, "ComplimentManager");
    auto& popUps = AddManager<marudo::SimplePopUpManager>(scene, "SimplePopUpManager");
    auto& ui = AddManager<marudo::UIManager>(scene, "UIManager");
    built.uiManager = engine::Ref<marudo::UIManager>(ui);
    ui.skyBox_winterNight = SkyMaterial("Sky : WinterNight", Color(0.05f, 0.07f, 0.18f), Color(0.32f, 0.38f, 0.55f),
                                        Color(0.82f, 0.86f, 0.92f));
    ui.skyBox_ocean =
        SkyMaterial("Sky : Ocean", Color(0.18f, 0.5f, 0.92f), Color(0.72f, 0.88f, 0.98f), Color(0.1f, 0.38f, 0.55f));
    // The same sky RoundStagePlanSettings uses by default.
    engine::RenderSettings::skybox = ui.skyBox_winterNight;
    built.adManager = engine::Ref<marudo::AdManager>(AddManager<marudo::AdManager>(scene, "AdManager"));

    // Takes the five managers by reference, so they have to exist first. Its panels in turn are
    // needed by the scene plans and the stage context below.
    const ui::MainCanvas canvas = ui::BuildMainCanvas(scene, {ui, settings, tutorials, compliments, popUps});
    AddManager<marudo::ResolutionManager>(scene, "ResolutionManager");
    built.screens = canvas;

    // The GameManager last, with one scene plan per game scene under it.
    engine::GameObject& gameObject = scene.CreateObject("GameManager");
    std::map<SceneName, marudo::ScenePlan*> plans;
    // Covering every enum value means that the at() lookups below and in AddCameraPlan find a plan
    // for any scene a stage may name.
    for (const SceneName name : marudo::EnumValues<SceneName>()) {
      engine::GameObject& planObject =
          scene.CreateObject("ScenePlan : " + std::string(marudo::ToString(name)), &gameObject.transform());
      auto& plan = planObject.AddComponent<marudo::ScenePlan>();
      plan.sceneName = name;
      plans[name] = &plan;
    }
    plans.at(SceneName::TapToStart)->sceneObjects = {canvas.tapToStartPanel, canvas.settingOnButtonObject};
    plans.at(SceneName::LevelClear)->sceneObjects = {canvas.levelClearPanel};
    plans.at(SceneName::Fail)->sceneObjects = {canvas.failPanel};

    // The context receives its own copy of the plan map, so the local one can still be walked
    // after the stages have run.
    SceneBuildContext context(scene, *canvas.stagePanels.get(), stages, plans);
    // Camera 0 of the shared scenes is the scene's own; stages add theirs after it.
    for (SceneName shared : SharedStageScenes()) context.AddCameraPlan(shared, DefaultCamera(shared));
    for (const StageContent& stage : options.stages) {
      marudo::StagePlan plan = stage.build(context);
      // Name and plan are appended together, so entry i of one list belongs to entry i of the
      // other. The name is read before the plan is moved from.
      stages.stageNameList.push_back(plan.stageName);
      stages.stagePlans.push_back(std::move(plan));
    }
    // Has to follow the stage loop: earlier, a scene would get a default camera ahead of a stage's
    // own. Each plan is refreshed once its last camera is in place.
    for (const auto& [name, plan] : plans) {
      if (!context.HasCameras(name)) context.AddCameraPlan(name, DefaultCamera(name));
      plan->RefreshCameraPlans();
    }

    // The object was made earlier because the scene plans are its children; the component joins it
    // once they are filled.
    auto& game = gameObject.AddComponent<marudo::GameManager>();
    game.mainLight = engine::Ref<engine::Light>(light);
    game.useDynamicFov = true;
    // Equal to the main camera's fieldOfView above; changing one alone would leave the two
    // disagreeing.
    game.standardFov = 60.0f;
    built.gameManager = engine::Ref<marudo::GameManager>(game);
  }
  // Placed after the scope has closed, so the layout is computed on a complete scene and a caller
  // can read screen positions before the first frame.
  engine::Canvas::ForceUpdateCanvases(scene);
  return built;
}

}  // namespace content
