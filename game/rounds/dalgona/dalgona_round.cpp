/*
 * Drives the candy round from choosing a shape to the win or fail scene. InitializeRound weeds out
 * unfit templates, InGameRoutine offers the rest as buttons, and a click runs SelectionRoutine,
 * which hands over to CarvingRoutine. That one spawns candy and needle, calls CarvingFrame once
 * per frame until the candy reports success or failure, and then awaits the matching ending. The
 * steps share nowDalgona and nowToolsParent, which are references that can go empty during a wait,
 * so they are tested again after it.
 */
#include "game/rounds/dalgona/dalgona_round.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "game/common/layer_manager.h"
#include "game/common/particle_manager.h"
#include "game/common/round_step.h"
#include "game/common/static_method.h"
#include "game/contestants/human.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// Seconds of the selection, carving and ending performances.
constexpr float kZoomSeconds = 1.5f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kAfterFadeSeconds = 0.5f;
constexpr float kNeedleShowSeconds = 0.4f;
constexpr float kAfterResultSeconds = 1.0f;
constexpr float kClearPauseSeconds = 1.5f;
constexpr float kFloatSeconds = 2.5f;
constexpr float kAfterFloatSeconds = 0.5f;
constexpr float kDanceSeconds = 3.0f;
constexpr float kConfettiHeight = 4.0f;
constexpr float kConfettiSeconds = 10.0f;
constexpr float kFailPauseSeconds = 1.0f;
constexpr float kBeforeStrikeSeconds = 1.3f;
constexpr float kShakeRadius = 0.01f;
constexpr float kShakeSeconds = 0.1f;
// Shared by both halves of the strike flash: red rises to this alpha and black starts from it, so
// the opacity does not jump where the colour changes.
constexpr float kFlashAlpha = 0.5f;
constexpr float kFlashSeconds = 0.2f;
constexpr float kFlashFadeSeconds = 0.3f;
constexpr float kLimpSeconds = 0.3f;
constexpr const char* kHotNeedleProperty = "_HotNeedlePerone";

// Null when the enemy, its body or its animator is missing; callers test the result and skip the
// animation.
SimpleAnimator* AnimatorOf(const engine::Ref<Enemy>& enemy) {
  Human* body = enemy ? enemy->human() : nullptr;
  return body != nullptr ? body->simpleAnimator() : nullptr;
}

bool OnScreen(const engine::Vector3& point) {
  return point.x >= 0.0f && point.y >= 0.0f && point.x <= static_cast<float>(engine::Screen::width()) &&
         point.y <= static_cast<float>(engine::Screen::height());
}

int PieceLayerMask() {
  const LayerManager* layers = LayerManager::Instance();
  // Without a LayerManager the mask is 0, which selects no layer, so the needle's casts find
  // nothing.
  return layers != nullptr ? static_cast<int>(layers->dalgonaPieceLayerMask) : 0;
}

}  // namespace

// A missing UI, panel or plan reads as not boosted. CarvingFrame asks again each frame, so a
// booster switched on in the middle of carving takes effect at once.
bool DalgonaRound::IsRVboostered() const {
  UIManager* ui = UIManager::Instance();
  if (ui == nullptr || !ui->panel_boosterRV) return false;
  const BoosterRVPlan* plan = ui->panel_boosterRV->GetBoosterRVPlan(RVTypeName::BoosterRv_HotNeedle);
  return plan != nullptr && plan->isActivated;
}

ManualPanel_Dalgona* DalgonaRound::ManualPanel() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_Dalgona>(StageName::Dalgona) : nullptr;
}

// Null until CarvingRoutine has spawned the holder and made the tool; AimMarker and NeedleBody
// depend on it and are null until then as well.
ToolInfo* DalgonaRound::Needle() const { return nowToolsParent ? nowToolsParent->GetToolInfo(ToolName::Needle) : nullptr; }

engine::GameObject* DalgonaRound::AimMarker() const {
  const ToolInfo* needle = Needle();
  return needle != nullptr ? needle->SpecialObj(ToolInfo::kAimMarkerIndex) : nullptr;
}

engine::GameObject* DalgonaRound::NeedleBody() const {
  const ToolInfo* needle = Needle();
  return needle != nullptr ? needle->SpecialObj(ToolInfo::kNeedleBodyIndex) : nullptr;
}

const DalgonaPlan* DalgonaRound::GetDalgonaPlan(DalgonaShapeName shape) const {
  // Exclusion goes by shape, not by entry: one unfit template blocks other plans listed for the
  // same shape. A returned pointer leads into dalgonaPlans and lasts only as long as that list is
  // left alone.
  if (std::find(brokenShapes_.begin(), brokenShapes_.end(), shape) != brokenShapes_.end()) return nullptr;
  for (const DalgonaPlan& plan : dalgonaPlans) {
    if (plan.dalgonaShapeName == shape) return &plan;
  }
  return nullptr;
}

void DalgonaRound::InitializeRound() {
  if (playerParticipant) playerParticipant->InitializeParticipant(ParticipantType::Player, StageName::Dalgona);
  if (enemy) enemy->InitializeEnemy(EnemyTypeName::BossDevil, StageName::Dalgona);
  if (SimpleAnimator* animator = AnimatorOf(enemy)) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, false, 1.0f);
  // Hidden until MakeStepName enters the carving step and switches it on again.
  if (dalgonaSpawnPosTr) dalgonaSpawnPosTr->gameObject().SetActive(false);
  // Kept for OnDestroy, which clears the panel through this reference and does not look it up
  // again.
  panel_ = engine::Ref<ManualPanel_Dalgona>(ManualPanel());

  // Broken candy data is caught here, at assembly, so that play never meets it: a shape
  // whose template is unfit gets no button.
  dataProblems_.clear();
  // Both lists start over, so a second call does not report or exclude the same shape twice.
  brokenShapes_.clear();
  for (const DalgonaPlan& plan : dalgonaPlans) {
    std::string problem;
    if (!plan.dalgonaTemplate) {
      problem = "has no candy template";
    } else {
      problem = Dalgona::DalgonaProblem(plan.dalgonaTemplate.Asset());
    }
    if (problem.empty()) continue;
    // A plan without a template has no asset name to show, so its shape name stands in for it in
    // the message.
    const std::string name = plan.dalgonaTemplate ? plan.dalgonaTemplate.name() : std::string(ToString(plan.dalgonaShapeName));
    dataProblems_.push_back("DalgonaRound: candy template \"" + name + "\" cannot be played: " + problem);
    engine::Debug::LogError(dataProblems_.back(), this);
    brokenShapes_.push_back(plan.dalgonaShapeName);
  }
}

void DalgonaRound::OnDestroy() {
  // The panel outlives this copy of the stage; its buttons must not show over the next one.
  if (ManualPanel_Dalgona* panel = panel_.get()) {
    StaticMethod::DestroyAllChildren(panel->dalgonaBtnsParent.get());
    // The list goes together with the buttons it refers to, so no entry is left pointing at a
    // destroyed one.
    panel->dalgonaSelectBtns.clear();
    panel->SetUI({});
  }
  RoundBase::OnDestroy();
}

void DalgonaRound::MakeStepName(StepName_Dalgona stepName) {
  nowStepName = stepName;
  ApplyRoundStep(SceneName::InGame_Dalgona, stepName, ManualPanel());
  // CarvingRoutine enters this step before it instantiates the candy under this transform, so the
  // candy appears under an active parent.
  if (stepName == StepName_Dalgona::DalgonaCarving && dalgonaSpawnPosTr) dalgonaSpawnPosTr->gameObject().SetActive(true);
}

engine::Routine DalgonaRound::InGameRoutine() {
  co_await engine::NextFrame{};
  bool playable = false;
  // The cast from a running index needs the shape enumerators to run from 0 without gaps. One
  // playable shape is enough to start the round.
  for (int i = 0; i < EnumValueCount<DalgonaShapeName>(); ++i) playable = playable || GetDalgonaPlan(static_cast<DalgonaShapeName>(i)) != nullptr;
  if (!playable) {
    engine::Debug::LogError("DalgonaRound: no candy shape can be played, so the round does not start; fix the stage's dalgonaPlans", this);
    co_return;
  }
  // The step comes before the buttons because WhenSelectedDalgonaBtn ignores clicks in any step
  // but SelectUI.
  MakeStepName(StepName_Dalgona::SelectUI);
  if (ManualPanel_Dalgona* panel = ManualPanel()) panel->MakeDalgonaBtns(*this);
}

void DalgonaRound::WhenSelectedDalgonaBtn(const DalgonaPlan& plan) {
  // One shape per round: a second click (another button still shrinking away) is too late.
  if (nowDalgonaPlan || nowStepName != StepName_Dalgona::SelectUI) return;
  // Set before the routine starts, since this value is what turns a second click away.
  nowDalgonaPlan = plan;
  StartCoroutine(SelectionRoutine(plan));
}

// The plan is taken by value: the coroutine outlives the click that started it, and a reference
// could dangle after the first wait. With a UI, the screen goes black after the zoom and stays so
// until CarvingRoutine has set up the candy and fades back in.
engine::Routine DalgonaRound::SelectionRoutine(DalgonaPlan plan) {
  MakeStepName(StepName_Dalgona::SelectZoom);
  co_await engine::WaitForSeconds{kZoomSeconds};
  if (UIManager* ui = UIManager::Instance()) co_await ui->BlackPanelRoutine(true, kFadeSeconds);
  co_await engine::WaitForSeconds{kAfterFadeSeconds};
  co_await CarvingRoutine(std::move(plan));
}

// Stores both anchors of a drag. The needle moves by the finger's offset from here and not to the
// finger itself, so a new touch does not make it jump.
void DalgonaRound::RecordTouchDown() {
  if (nowToolsParent) previousToolsParentPos = nowToolsParent->transform().position();
  previousMousePos = engine::Input::mousePosition();
}

void DalgonaRound::SetNeedleBoostered(bool b) {
  // The marker is scaled by the same radius Carve casts with, so what the player sees follows what
  // the needle reaches.
  if (engine::GameObject* marker = AimMarker()) marker->transform().SetLocalScale(engine::Vector3::one * GetDetectRadius(b));
  SetHotNeedleGraphic(b);
}

void DalgonaRound::SetHotNeedleGraphic(bool b) {
  engine::GameObject* body = NeedleBody();
  if (body == nullptr) return;
  for (auto* renderer : body->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // This writes the shared material, so the value also reaches other renderers that use it and
    // stays until the next call sets it.
    if (auto material = renderer->sharedMaterial()) material->SetFloat(kHotNeedleProperty, b ? 1.0f : 0.0f);
  }
}

void DalgonaRound::KeepMarkerFlat(engine::GameObject& aimMarker) const {
  const engine::Transform* parent = aimMarker.transform().parent();
  const engine::Quaternion parentRotation = parent != nullptr ? parent->localRotation() : engine::Quaternion::identity;
  // Cancels the parent's local rotation: for a parent tilt T the product T * inverse(T) *
  // Euler(90, 0, 0) leaves just the 90 degrees about x. Rotations further up the hierarchy are not
  // cancelled.
  aimMarker.transform().SetLocalRotation(engine::Quaternion::Inverse(parentRotation) * engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

void DalgonaRound::SetProperNeedle(engine::GameObject& aimMarker) {
  KeepMarkerFlat(aimMarker);
  const ToolInfo* needle = Needle();
  if (needle == nullptr) return;
  engine::RaycastHit hit;
  // A single ray from the needle's position, unlike the wide sweep in Carve: the colour tells what
  // lies under the tip, while pieces around it may be worn too. On a miss the marker keeps its
  // last colour.
  if (!engine::Physics::Raycast(needle->transform().position(), engine::Vector3::down, hit, engine::Mathf::Infinity, PieceLayerMask())) return;
  const DalgonaPiece* piece = hit.transform != nullptr ? hit.transform->gameObject().GetComponent<DalgonaPiece>() : nullptr;
  if (piece == nullptr && hit.collider != nullptr) piece = hit.collider->GetComponent<DalgonaPiece>();
  // No warning while boosted, because Carve then does not wear down shape pieces.
  const bool warn = piece != nullptr && piece->dalgonaPartTypeName == DalgonaPartTypeName::Inside && !IsRVboostered();
  for (auto* renderer : aimMarker.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (auto material = renderer->material()) material->SetColor(warn ? notGoodColor : goodColor);
  }
}

void DalgonaRound::Carve(bool boostered) {
  const ToolInfo* needle = Needle();
  if (needle == nullptr) return;
  const auto hits = engine::Physics::SphereCastAll(needle->transform().position(), GetDetectRadius(boostered), engine::Vector3::down,
                                                   engine::Mathf::Infinity, PieceLayerMask());
  // Refs first: casting a piece away changes the physics world the hits point into.
  std::vector<engine::Ref<DalgonaPiece>> touched;
  for (const engine::RaycastHit& hit : hits) {
    DalgonaPiece* piece = hit.collider != nullptr ? hit.collider->GetComponent<DalgonaPiece>() : nullptr;
    // One sweep can report a piece more than once; the search keeps it from losing more than one
    // frame's time per call.
    if (piece != nullptr && std::find(touched.begin(), touched.end(), engine::Ref<DalgonaPiece>(piece)) == touched.end()) {
      touched.emplace_back(piece);
    }
  }
  for (const auto& piece : touched) {
    if (!piece) continue;
    // Tested before the hit, so a piece emptied in this frame is cast away on the next frame that
    // touches it. An outline piece at 0.01 drops to about -0.007 in a 1/60 s frame and goes one
    // touching frame later.
    if (piece->IsHPZero()) {
      if (piece->dalgonaPartTypeName == DalgonaPartTypeName::Line) {
        plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
        piece->StartCoroutine(piece->CastAwayPerformanceRoutine(true));
      } else {
        // May be called again for an outer piece that is already loose; Act_CastAway returns at
        // once in that case.
        piece->Act_CastAway();
      }
    } else if (!(boostered && piece->dalgonaPartTypeName == DalgonaPartTypeName::Inside)) {
      // A boosted needle leaves shape pieces unworn, but one whose hit points had already run out
      // still falls through the branch above.
      piece->Act_Hit();
    }
  }
}

// Handles one frame of input and returns true once the candy is decided either way. The frame of
// the first touch only sets the anchors; moving and carving begin with the next frame the finger
// is held.
bool DalgonaRound::CarvingFrame(engine::GameObject& aimMarker) {
  const bool boostered = IsRVboostered();
  SetNeedleBoostered(boostered);
  ToolInfo* needle = Needle();
  const engine::Vector3 spawn = dalgonaSpawnPosTr ? dalgonaSpawnPosTr->position() : transform().position();
  const engine::Vector3 touch = engine::Input::mousePosition();

  if (engine::Input::GetMouseButtonDown(0)) {
    RecordTouchDown();
  } else if (engine::Input::GetMouseButton(0)) {
    // A finger that has slid off the screen reports no place to carve: the needle waits.
    if (OnScreen(touch) && needle != nullptr && nowToolsParent) {
      if (engine::GameObject* body = NeedleBody()) {
        // Bobs only the needle's body, so the position that the casts and the tilt start from is
        // not shaken.
        body->transform().SetLocalPosition(engine::Vector3::up * (std::sin(engine::Time::time() * kBobRate) * kBobHeight));
      }
      // Measured from the anchors, not from the last frame, so clamping loses nothing: a finger
      // that overshoots the edge has to come back the same distance before the needle leaves it.
      const float x = std::clamp(previousToolsParentPos.x + (touch.x - previousMousePos.x) * kTravelPerPixel,
                                 spawn.x - kTravelHalfRange, spawn.x + kTravelHalfRange);
      // Vertical screen movement becomes depth: screen y drives world z.
      const float z = std::clamp(previousToolsParentPos.z + (touch.y - previousMousePos.y) * kTravelPerPixel,
                                 spawn.z - kTravelHalfRange, spawn.z + kTravelHalfRange);
      nowToolsParent->SetTargetPos({x, ToolsParentHeightMin(), z}, true);

      // Points from the needle back to the spawn point, with height dropped. Over the centre the
      // tilt is zero; to the +x side dx is negative, so the needle turns by -kTiltDegreesPerUnit
      // about z for each unit.
      engine::Vector3 off = spawn - needle->transform().position();
      off.y = 0.0f;
      const float dx = std::clamp(off.x, -kTravelHalfRange, kTravelHalfRange);
      const float dz = std::clamp(off.z, -kTravelHalfRange, kTravelHalfRange);
      const engine::Quaternion tilt = engine::Quaternion::Euler(dz * -kTiltDegreesPerUnit, 0.0f, dx * kTiltDegreesPerUnit);
      needle->transform().SetLocalRotation(engine::Quaternion::Lerp(needle->transform().localRotation(), tilt, kTiltEase));
      // Follows the tilt, because it works from the parent's rotation as it stands at that moment.
      KeepMarkerFlat(aimMarker);
      Carve(boostered);
    }
  } else if (engine::Input::GetMouseButtonUp(0)) {
    if (nowToolsParent) {
      engine::Vector3 lifted = nowToolsParent->transform().position();
      // On release the holder rises where it is; x and z stay, so the next touch continues from
      // the same place.
      lifted.y = ToolsParentHeightMax();
      nowToolsParent->SetTargetPos(lifted, true);
    }
  }

  Dalgona* candy = nowDalgona.get();
  // Not a result: the loop in CarvingRoutine finds the candy gone on its next pass and ends there.
  if (candy == nullptr) return false;
  // Runs after carving and before the result is read, so what it changes counts in the same frame.
  candy->CheckConnectingBreak();
  SetProperNeedle(aimMarker);
  return candy->IsSuccess() || candy->IsFail();
}

engine::Routine DalgonaRound::CarvingRoutine(DalgonaPlan plan) {
  MakeStepName(StepName_Dalgona::DalgonaCarving);
  if (!dalgonaSpawnPosTr || !plan.dalgonaTemplate || !toolsParentTemplate) {
    engine::Debug::LogError("DalgonaRound: the stage needs its dalgonaSpawnPosTr, toolsParentTemplate and the plan's candy template", this);
    co_return;
  }
  engine::GameObject& candyObject = plan.dalgonaTemplate.Instantiate(scene(), dalgonaSpawnPosTr.get());
  candyObject.transform().SetLocalPosition(engine::Vector3::zero);
  candyObject.transform().SetLocalRotation(engine::Quaternion::identity);
  nowDalgona = engine::Ref<Dalgona>(candyObject.GetComponent<Dalgona>());
  if (nowDalgona) nowDalgona->InitializeDalgona();

  engine::GameObject& holder = toolsParentTemplate.Instantiate(scene(), &transform());
  nowToolsParent = engine::Ref<ToolsParent>(holder.GetComponent<ToolsParent>());
  if (!nowDalgona || !nowToolsParent) {
    engine::Debug::LogError("DalgonaRound: the candy template needs a Dalgona and the needle template a ToolsParent on its root", this);
    co_return;
  }
  engine::Vector3 start = dalgonaSpawnPosTr->position();
  start.y = ToolsParentHeightMax();
  start.x += kStartOffsetX;
  nowToolsParent->SetTargetPos(start, false);
  // The tool has to exist before AimMarker is asked for, since the marker is looked up through it.
  nowToolsParent->MakeToolInfo(ToolName::Needle, true);
  // Held as a reference so that the loop below notices if the marker is destroyed during a wait.
  engine::Ref<engine::GameObject> aimMarker(AimMarker());
  if (aimMarker) aimMarker->SetActive(false);
  SetNeedleBoostered(IsRVboostered());
  co_await engine::WaitForSeconds{kNeedleShowSeconds};

  if (UIManager* ui = UIManager::Instance()) co_await ui->BlackPanelRoutine(false, kFadeSeconds);
  // The waits above let other code run, and the stage may have been torn down meanwhile.
  if (!nowDalgona || !nowToolsParent) co_return;

  // Covers a finger already held down when carving starts: no touch-down frame follows, so without
  // this the first drag would use stale anchors.
  RecordTouchDown();
  if (aimMarker) {
    aimMarker->SetActive(true);
    for (auto* renderer : aimMarker->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (auto material = renderer->material()) material->SetColor(goodColor);
    }
  }
  while (true) {
    // Losing the candy, the holder or the marker ends the routine without any ending or scene
    // change.
    if (!nowDalgona || !nowToolsParent || !aimMarker) co_return;
    if (CarvingFrame(*aimMarker)) break;
    co_await engine::NextFrame{};
  }
  // CarvingFrame stops for either result, so it is asked again here; success wins if both should
  // hold.
  const bool cleared = nowDalgona->IsSuccess();

  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(false);
  if (const auto* lines = nowDalgona->GetDalgonaPieces(DalgonaPartTypeName::Line)) {
    for (const auto& line : *lines) {
      // Clears the rest of the outline after either result. Pieces already cast away are skipped,
      // or their shrink would start a second time.
      if (line && !line->isExcludeInGame) line->StartCoroutine(line->CastAwayPerformanceRoutine(true));
    }
  }
  if (aimMarker) aimMarker->SetActive(false);
  co_await engine::WaitForSeconds{kAfterResultSeconds};

  if (nowToolsParent) {
    engine::Vector3 back = nowToolsParent->transform().position();
    // Only z changes: the needle draws back from the candy to leave the view clear for the ending.
    back.z = (dalgonaSpawnPosTr ? dalgonaSpawnPosTr->position().z : back.z) - kBackOffZ;
    nowToolsParent->SetTargetPos(back, true);
  }
  if (cleared) {
    co_await RoundClearPerformance_Clear();
  } else {
    co_await RoundClearPerformance_Fail();
  }
}

engine::Routine DalgonaRound::RoundClearPerformance_Clear() {
  if (StageManager* stages = StageManager::Instance()) stages->VibrationPatternPlay();
  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::Success);
  if (enemy) {
    if (Human* body = enemy->human()) body->EquipWeapon(SkinName_Weapon::None);
  }
  co_await engine::WaitForSeconds{kClearPauseSeconds};

  MakeStepName(StepName_Dalgona::BeforeClear);
  if (nowDalgona && dalgonaFloatingPosTr) {
    if (DalgonaParent* shape = nowDalgona->GetDalgonaParents(DalgonaPartTypeName::Inside)) {
      // Both moves are started side by side on the group and not awaited, so the wait of
      // kFloatSeconds below must keep the same length. The pauses here add up to 1.5 + 2.5 + 0.5 +
      // 3 = 7.5 seconds before the scene changes.
      shape->StartCoroutine(shape->MoveDalgonaParent(dalgonaFloatingPosTr->position(), kFloatSeconds));
      shape->StartCoroutine(shape->MoveDalgonaParent(dalgonaFloatingPosTr->localRotation(), kFloatSeconds));
    }
  }
  co_await engine::WaitForSeconds{kFloatSeconds};
  co_await engine::WaitForSeconds{kAfterFloatSeconds};

  if (SimpleAnimator* animator = AnimatorOf(enemy)) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Dance, false, 1.0f);
  if (const ParticleManager* particles = ParticleManager::Instance()) {
    if (const ParticlePlan* confetti = particles->GetParticle(ParticleTypeName::ConfettiSmall); confetti != nullptr && dalgonaSpawnPosTr) {
      confetti->ParticleInstantiatePlay(dalgonaSpawnPosTr->position() + engine::Vector3::up * kConfettiHeight, kConfettiSeconds);
    }
  }
  co_await engine::WaitForSeconds{kDanceSeconds};
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::LevelClear);
}

engine::Routine DalgonaRound::RoundClearPerformance_Fail() {
  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::Failure);
  if (enemy) {
    if (Human* body = enemy->human()) body->EquipWeapon(SkinName_Weapon::BbyongHammer);
  }
  co_await engine::WaitForSeconds{kFailPauseSeconds};

  MakeStepName(StepName_Dalgona::BeforeFail);
  co_await engine::WaitForSeconds{kBeforeStrikeSeconds};

  float strikeSeconds = 0.0f;
  if (SimpleAnimator* animator = AnimatorOf(enemy)) {
    // Half the clip is taken as the moment of impact: a clip of 1.2 seconds gives 0.6. Without an
    // animator or clip the value stays 0 and the strike follows at once.
    if (const auto clip = animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Attack, false, 1.0f)) strikeSeconds = clip->length() * 0.5f;
  }
  co_await engine::WaitForSeconds{strikeSeconds};

  if (GameManager* game = GameManager::Instance()) game->CameraShake(kShakeRadius, kShakeSeconds);
  if (UIManager* ui = UIManager::Instance()) {
    // Awaited, so the red has reached kFlashAlpha before the black half starts fading from the
    // same alpha to nothing.
    co_await ui->BlackPanelRoutine(StaticMethod::ModifiedAlpha(engine::Color::red, 0.0f), kFlashAlpha, kFlashSeconds);
  }
  if (UIManager* ui = UIManager::Instance()) {
    co_await ui->BlackPanelRoutine(StaticMethod::ModifiedAlpha(engine::Color::black, kFlashAlpha), 0.0f, kFlashFadeSeconds);
  }
  if (playerParticipant) {
    // Comes after the flash, and the short wait below leaves time to see the player go limp before
    // the scene changes.
    if (Human* body = playerParticipant->human()) body->SetRagDollMode(true);
  }
  co_await engine::WaitForSeconds{kLimpSeconds};
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::Fail);
}

}  // namespace marudo
