/*
 * Runs the duel as a coroutine: InGameRoutine alternates a swing of the power gauge, the player's
 * blow and the devil's reply until one side has no hit points, then plays the winning or losing
 * performance, which requests the next scene. Swing and blow are linked through stopSinePerone,
 * which the gauge loop writes each frame and the damage formula reads after the tap.
 * InitializeRound must come first, since it repairs the stage data, fills both hit points and
 * takes the gauges from the tutorial panel. Managers, panel and fighters are null-checked, so an
 * absent one drops its own effect while the turns go on.
 */
#include "game/rounds/squid_battle/squid_battle_round.h"

#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/common/curve_manager.h"
#include "game/common/particle_manager.h"
#include "game/common/round_step.h"
#include "game/common/static_method.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/camera_plan.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/simple_pop_up_manager.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// The standard stage data, which a faulty field falls back to.
constexpr float kStandardMaxHp = 100.0f;
// The limits are replaced as pairs, never singly, so a repaired range is in order whichever of its
// two ends was wrong.
constexpr float kStandardMinDamage = 5.0f;
constexpr float kStandardMaxDamage = 40.0f;
constexpr float kStandardMinSwingSpeed = 4.0f;
constexpr float kStandardMaxSwingSpeed = 6.0f;

// Where the player walks to after the win (world units).
const engine::Vector3 kClearWalkTarget(0.0f, 0.0f, 10.0f);

// Shortens the six decimals of std::to_string for the fault messages: 4.500000 becomes 4.5.
// Stripping stops at the decimal point, so 100.000000 becomes 100 and keeps its own zeros.
std::string Number(float value) {
  std::string text = std::to_string(value);
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// A float shown as its whole part, as the hit points and blows are.
std::string Truncated(float value) { return std::to_string(static_cast<int>(value)); }

// Returns the started clip so that callers can time their waits by it, or null when the body or
// its animator is absent.
SimpleAnimator::ClipPtr Play(Human* body, HumanAnimTypeName name) {
  SimpleAnimator* animator = body != nullptr ? body->simpleAnimator() : nullptr;
  return animator != nullptr ? animator->PlayAnim(AnimCategoryName::Human, name, false, 1.0f) : nullptr;
}

// A missing clip counts as 0 seconds, so a wait timed by it shrinks to nothing instead of stopping
// the routine.
float LengthOf(const SimpleAnimator::ClipPtr& clip) { return clip ? clip->length() : 0.0f; }

Human* BodyOf(const engine::Ref<Participant>& participant) { return participant ? participant->human() : nullptr; }
Human* BodyOf(const engine::Ref<Enemy>& enemy) { return enemy ? enemy->human() : nullptr; }

}  // namespace

ManualPanel_SquidBattle* SquidBattleRound::ManualPanel() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_SquidBattle>(StageName::SquidBattle) : nullptr;
}

// Asks the booster plan afresh on each call, so an activation during the round is picked up; a
// missing manager, panel or plan counts as not boosted.
bool SquidBattleRound::IsRVBoostered() const {
  UIManager* ui = UIManager::Instance();
  Panel_BoosterRV* booster = ui != nullptr ? ui->panel_boosterRV.get() : nullptr;
  const BoosterRVPlan* plan = booster != nullptr ? booster->GetBoosterRVPlan(RVTypeName::BoosterRv_SquidBattlePower) : nullptr;
  return plan != nullptr && plan->isActivated;
}

float SquidBattleRound::DamageFor(float g, bool isRVboostered, const engine::AnimationCurve& easeIn, float minDamage,
                                  float maxDamage) {
  // Distance from the middle folded into 0…1: g = 0.5 gives 1, g = 0 or 1 gives 0, and g = 0.25
  // and 0.75 both give 0.5.
  const float nearMiddle = 1.0f - std::fabs(g - 0.5f) * 2.0f;
  const float factor = isRVboostered ? kBoostedDamageFactor : 1.0f;
  // The booster multiplies the finished blow, so it can exceed maxDamage. With a straight curve
  // and limits 5 and 40, g = 0.25 gives 22.5, or 45 boosted.
  return factor * engine::Mathf::Lerp(minDamage, maxDamage, easeIn.Evaluate(nearMiddle));
}

float SquidBattleRound::GetDamage(float g, bool isRVboostered) const {
  // Without the scene's curves (reported by the accessor) the blow grows straight with
  // nearness to the middle rather than failing the round.
  const CurveManager* curves = CurveManager::Instance();
  // Static, so the fallback curve is built on the first call only, although the gauge loop asks
  // for the damage each frame.
  static const engine::AnimationCurve kStraight = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  return DamageFor(g, isRVboostered, curves != nullptr ? curves->easeInCurv : kStraight, minDamage, maxDamage);
}

float SquidBattleRound::RivalDamage(float u) const {
  // The softening runs from 0.85 at no hit points to 1 at 100. At 50 it is 0.925, so a strength
  // that would deal 40 deals 37.
  return engine::Mathf::Lerp(kDevilSoftest, 1.0f, playerHp / kHpScale) * GetDamage(u, false);
}

std::vector<std::string> SquidBattleRound::StageDataFaults() const {
  std::vector<std::string> faults;
  // Written as a negated comparison so that NaN, which fails any ordering test, is reported as
  // well; the two range checks below do the same. Equal limits pass.
  if (!(maxHp > 0.0f)) {
    faults.push_back("SquidBattleRound: maxHp is " + Number(maxHp) +
                     "; both fighters need hit points above 0 to fight, so give it a positive value (100 is standard)");
  }
  if (!(minDamage <= maxDamage)) {
    faults.push_back("SquidBattleRound: minDamage (" + Number(minDamage) + ") is above maxDamage (" + Number(maxDamage) +
                     "); the blow at the gauge's edge must not exceed the one at its middle, so swap them");
  }
  if (!(minSwingSpeed <= maxSwingSpeed)) {
    faults.push_back("SquidBattleRound: minSwingSpeed (" + Number(minSwingSpeed) + ") is above maxSwingSpeed (" +
                     Number(maxSwingSpeed) + "); give the power gauge's speed range smallest first");
  }
  if (!player) faults.push_back("SquidBattleRound: the stage template has no player; set the round's player to its Participant");
  if (!devil) faults.push_back("SquidBattleRound: the stage template has no devil; set the round's devil to its Enemy");
  return faults;
}

void SquidBattleRound::ApplyStageDataDefaults() {
  // Logged before the repairs below, because the messages quote the faulty values. A missing
  // player or devil is only reported, as there is no default to put in its place.
  for (const std::string& fault : StageDataFaults()) engine::Debug::LogError(fault, this);
  if (!(maxHp > 0.0f)) maxHp = kStandardMaxHp;
  if (!(minDamage <= maxDamage)) {
    minDamage = kStandardMinDamage;
    maxDamage = kStandardMaxDamage;
  }
  if (!(minSwingSpeed <= maxSwingSpeed)) {
    minSwingSpeed = kStandardMinSwingSpeed;
    maxSwingSpeed = kStandardMaxSwingSpeed;
  }
}

void SquidBattleRound::InitializeRound() {
  // Comes before the hit points are filled, since they copy maxHp and a value of 0 or less would
  // end the duel before its first turn.
  ApplyStageDataDefaults();
  nowStepName = StepName_SquidBattle::Battle;
  stopSinePerone = 0.0f;
  playerHp = maxHp;
  rivalHp = maxHp;

  ManualPanel_SquidBattle* panel = ManualPanel();
  panel_ = engine::Ref<ManualPanel_SquidBattle>(panel);
  if (panel == nullptr) {
    engine::Debug::LogError("SquidBattleRound: the stage has no ManualPanel_SquidBattle to show the gauges on; give its StagePlan the panel", this);
  } else {
    if (panel->playerHpText) panel->playerHpText->text = Truncated(maxHp);
    if (panel->rivalHpText) panel->rivalHpText->text = Truncated(maxHp);
    powerGuageBar = panel->powerGuageBar;
    playerGuageBar = panel->playerHpGuageBar;
    rivalGuageBar = panel->rivalHpGuageBar;
  }
  // Works on the handles taken from the panel above; without a panel, or with a gauge left unset,
  // the entry is null and is skipped.
  for (SimpleGaugeBar* hpGauge : {playerGuageBar.get(), rivalGuageBar.get()}) {
    if (hpGauge == nullptr) continue;
    hpGauge->targetPerone = 1.0f;
    hpGauge->SetPeroneManual(1.0f);
  }
  if (SimpleGaugeBar* power = powerGuageBar.get()) {
    power->targetPerone = 0.0f;
    // The needle follows the swing exactly, without easing.
    power->lerpSpeed = 1.0f;
    power->RefreshGaugeRoutine();
  }

  if (Participant* fighter = player.get()) fighter->InitializeParticipant(ParticipantType::Player, StageName::SquidBattle);
  if (Enemy* rival = devil.get()) rival->InitializeEnemy(EnemyTypeName::BossDevil, StageName::SquidBattle);
  Play(BodyOf(player), HumanAnimTypeName::FightIdle);
  Play(BodyOf(devil), HumanAnimTypeName::FightIdle);
}

void SquidBattleRound::OnDestroy() {
  // The panel outlives this copy of the stage; its gauges must not show over the next stage.
  if (ManualPanel_SquidBattle* panel = panel_.get()) panel->SetUI({});
  RoundBase::OnDestroy();
}

// Moves the round to a step: the field that SquidBattleStrategy watches, the camera and the
// panel's objects change together. The camera goes through CameraIndexOf because the numbers
// differ: WaitStopGuage is step 3 but camera 1. Without a panel the step and camera still change.
void SquidBattleRound::MakeStepName(StepName_SquidBattle stepName) {
  nowStepName = stepName;
  SetInGameCameraIndex(SceneName::InGame_SquidBattle, CameraIndexOf(stepName));
  if (ManualPanel_SquidBattle* panel = ManualPanel()) {
    panel->SetStep(stepName);
  } else {
    engine::Debug::LogError("SquidBattleRound: the stage has no tutorial panel to show the step on; give its StagePlan the panel", this);
  }
}

engine::Routine SquidBattleRound::AwaitSelctedGuage() {
  MakeStepName(StepName_SquidBattle::WaitStopGuage);
  // Read once per swing, so the speed and the damage shown on the gauge keep the same booster
  // state until the tap.
  const bool boosted = IsRVBoostered();
  // Radians per second of the swing's phase; one stroke from edge to edge takes π / speed.
  const float speed = boosted ? boostedSwingSpeed : engine::Random::Range(minSwingSpeed, maxSwingSpeed);
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime() * speed;
    // The cosine starts the gauge at the left edge and slows it near both ends: phase 0 gives 0,
    // π/2 gives 0.5, π gives 1 and 2π is back at 0. At 4 radians per second one stroke takes about
    // 0.79 seconds.
    const float g = 0.5f - std::cos(elapsed) * 0.5f;
    // Stored before the input is tested, so a tap stops the gauge at the value of this very frame.
    // SquidBattleStrategy also reads it during the swing to time its tap.
    stopSinePerone = g;
    if (powerGuageBar) powerGuageBar->targetPerone = g;
    if (ManualPanel_SquidBattle* panel = ManualPanel(); panel != nullptr && panel->powerGaugeTxt) {
      panel->powerGaugeTxt->text = Truncated(GetDamage(g, boosted));
      panel->powerGaugeTxt->color = engine::Color::white;
    }
    // The only way out of the loop: there is no time limit, and a touch over a UI element falls
    // through to the next frame with the swing unbroken.
    if (engine::Input::GetMouseButtonDown(0)) {
      const engine::Vector3 pointer = StaticMethod::MousePosition();
      // The booster button and the other screen buttons take their own touches.
      if (!StaticMethod::IsPointerOverUIObject({pointer.x, pointer.y})) co_return;
    }
    co_await engine::NextFrame{};
  }
}

void SquidBattleRound::SetHpText(bool ofRival, float hp) {
  ManualPanel_SquidBattle* panel = ManualPanel();
  if (panel == nullptr) return;
  engine::Text* text = ofRival ? panel->rivalHpText.get() : panel->playerHpText.get();
  if (text != nullptr) text->text = Truncated(hp);
}

// The bodies are passed as Ref values, held by the coroutine across its waits, and are tested
// again after the first one. The damage is settled by the caller; the hit points change only at
// the end, so the caller must await the whole blow before testing them.
engine::Routine SquidBattleRound::AttackAndHit(engine::Ref<Human> attacker, engine::Ref<Human> hit, bool isAttackerIsPlayer,
                                               float damage) {
  const float length = LengthOf(Play(attacker.get(), HumanAnimTypeName::Attack));
  // The two shares add up to 1, so both waits together fill the clip: a 2-second Attack lands
  // after 0.9 seconds and recovers for 1.1.
  co_await engine::WaitForSeconds{kBlowLandsShare * length};

  if (Human* struck = hit.get()) {
    Play(struck, HumanAnimTypeName::Hit);
    // With the attacker gone the struck body's own position is used, which makes the bleeding
    // direction below a zero vector.
    const engine::Vector3 from = attacker ? attacker->transform().position() : struck->transform().position();
    struck->BleedingSpread(struck->transform().position() - from);
    const engine::Transform* head = struck->headTr();
    // One unit over the head, or over the body's origin when there is no head transform.
    const engine::Vector3 above = (head != nullptr ? head->position() : struck->transform().position()) + engine::Vector3::up;
    const engine::Camera* camera = engine::Camera::main();
    SimplePopUpManager* popUps = SimplePopUpManager::Instance();
    if (camera != nullptr && popUps != nullptr) {
      const engine::Vector3 screen = camera->WorldToScreenPoint(above);
      // The popup drops the fraction but the hit points lose the full amount: a blow of 22.5 shows
      // -22.
      popUps->PopUp("-" + Truncated(damage), {screen.x, screen.y});
    }
  }
  if (GameManager* game = GameManager::Instance()) game->CameraShake(kShakeRadius, kShakeSeconds);
  // The heavy buzz marks the player's boosted blow alone; the devil's blows stay medium even while
  // the booster is active.
  plugins::MMVibrationManager::Haptic(isAttackerIsPlayer && IsRVBoostered() ? plugins::HapticTypes::HeavyImpact
                                                                            : plugins::HapticTypes::MediumImpact);
  co_await engine::WaitForSeconds{kBlowRecoversShare * length};

  // The reference picks the victim's field: the player's blow takes from rivalHp, the devil's from
  // playerHp.
  float& hp = isAttackerIsPlayer ? rivalHp : playerHp;
  // The clamp keeps an overkill from going negative: 30 hit points less a blow of 80 leave 0,
  // which the text and the gauge then show.
  hp = engine::Mathf::Clamp(hp - damage, 0.0f, kHpScale);
  SetHpText(isAttackerIsPlayer, hp);
  if (SimpleGaugeBar* gauge = (isAttackerIsPlayer ? rivalGuageBar : playerGuageBar).get()) gauge->targetPerone = hp / kHpScale;
}

// The round from first swing to final scene request. A turn is swing, player's blow, devil's blow,
// each awaited in full before the next begins.
engine::Routine SquidBattleRound::InGameRoutine() {
  MakeStepName(StepName_SquidBattle::Battle);
  for (SimpleGaugeBar* gauge : {powerGuageBar.get(), playerGuageBar.get(), rivalGuageBar.get()}) {
    if (gauge != nullptr) gauge->StartGaugeRoutine();
  }

  // Hit points are tested only as a turn begins, after the devil's blow.
  while (playerHp > 0.0f) {
    // Refreshed each turn, so the effect follows a booster activated since the last one.
    if (player) player->SetBoosteredEffect(IsRVBoostered());
    co_await AwaitSelctedGuage();

    // Leaving WaitStopGuage also tells SquidBattleStrategy that the turn is over: it resets on any
    // other step and so is ready for the next swing.
    MakeStepName(StepName_SquidBattle::Battle);
    const float playerDamage = GetDamage(stopSinePerone, IsRVBoostered());
    // The strength is drawn before either blow lands; the player's hit points do not change in
    // between, so the softening matches those the devil strikes at.
    const float rivalDamage = RivalDamage(engine::Random::Range(kDevilMinGauge, kDevilMaxGauge));
    co_await engine::WaitForSeconds{kBeforeBlowSeconds};

    co_await AttackAndHit(engine::Ref<Human>(BodyOf(player)), engine::Ref<Human>(BodyOf(devil)), true, playerDamage);
    // A devil struck down does not strike back.
    if (rivalHp <= 0.0f) break;
    co_await AttackAndHit(engine::Ref<Human>(BodyOf(devil)), engine::Ref<Human>(BodyOf(player)), false, rivalDamage);
  }

  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(false);
  // The player's hit points alone tell the outcome: the loop is entered only with them above 0,
  // and the break for a beaten devil comes before the blow that could lower them.
  if (playerHp > 0.0f) {
    co_await RoundClearPerformance_Clear();
  } else {
    co_await RoundClearPerformance_Fail();
  }
  for (SimpleGaugeBar* gauge : {powerGuageBar.get(), playerGuageBar.get(), rivalGuageBar.get()}) {
    if (gauge != nullptr) gauge->StopGaugeRoutine();
  }
}

// The winner's sequence, each stage held by a wait as long as its movement or clip: power-up,
// walk, turn, dance, then the LevelClear scene.
engine::Routine SquidBattleRound::RoundClearPerformance_Clear() {
  if (StageManager* stages = StageManager::Instance()) stages->VibrationPatternPlay();
  Play(BodyOf(player), HumanAnimTypeName::FightIdle);
  if (Human* beaten = BodyOf(devil)) beaten->SetRagDollMode(true);
  co_await engine::WaitForSeconds{LengthOf(Play(BodyOf(player), HumanAnimTypeName::PowerUp))};

  Play(BodyOf(player), HumanAnimTypeName::Run);
  MakeStepName(StepName_SquidBattle::BeforeClear);
  if (Participant* winner = player.get()) {
    // Facing the way out while walking it; the turn below replaces this one.
    engine::Vector3 way = kClearWalkTarget - winner->transform().position();
    // Flattened so that the player turns about the vertical only and does not lean when the target
    // lies higher or lower.
    way.y = 0.0f;
    // Skips the turn when the player already stands within about 0.001 units of the target, where
    // there is no direction to face.
    if (way.sqrMagnitude() > 1e-6f) winner->Rotate(engine::Quaternion::LookRotation(way, engine::Vector3::up), kFaceTheWayOutSeconds);
    winner->Move(kClearWalkTarget, kClearWalkSeconds);
  }
  co_await engine::WaitForSeconds{kClearWalkSeconds};

  if (player) player->Rotate(engine::Quaternion::Euler(0.0f, kClearTurnYaw, 0.0f), kClearTurnSeconds);
  co_await engine::WaitForSeconds{kClearTurnSeconds};

  Play(BodyOf(player), HumanAnimTypeName::Dance);
  StageManager* stages = StageManager::Instance();
  const ParticleManager* particles = ParticleManager::Instance();
  const ParticlePlan* confetti = particles != nullptr ? particles->GetParticle(ParticleTypeName::ConfettiSmall) : nullptr;
  // The confetti is optional: without its plan, the stage manager or the player, the dance and the
  // scene change still follow.
  if (confetti != nullptr && stages != nullptr && player) {
    const engine::Vector3 at = player->transform().position();
    // One burst on each side, 2 units right and left of the player and 4 units up.
    for (const engine::Vector3& side : {engine::Vector3::right, engine::Vector3::left}) {
      engine::GameObject* burst =
          confetti->ParticleInstantiatePlay(stages->notImprotantEnv.get(), at + engine::Vector3::up * kConfettiHeight + side * kConfettiSide);
      if (burst != nullptr) burst->transform().SetLocalScale(engine::Vector3::one * kConfettiScale);
    }
  }
  co_await engine::WaitForSeconds{kClearDanceSeconds};

  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::LevelClear);
}

// The losing counterpart: the player goes limp at once, the devil plays its power-up to the end
// and dances, and the Fail scene is requested last.
engine::Routine SquidBattleRound::RoundClearPerformance_Fail() {
  MakeStepName(StepName_SquidBattle::BeforeFail);
  if (Human* beaten = BodyOf(player)) beaten->SetRagDollMode(true);
  co_await engine::WaitForSeconds{LengthOf(Play(BodyOf(devil), HumanAnimTypeName::PowerUp))};
  Play(BodyOf(devil), HumanAnimTypeName::Dance);
  co_await engine::WaitForSeconds{kFailDanceSeconds};
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::Fail);
}

engine::Vector3 SquidBattleRound::PlayerBodyCentre() const {
  const Human* body = BodyOf(player);
  // The mesh bounds come first because they follow the drawn body; without a mesh the
  // participant's position serves, and without a player the origin.
  if (body != nullptr && body->skinMesh) return body->skinMesh->bounds().center;
  return player ? player->transform().position() : engine::Vector3::zero;
}

// In the Fail scene the aim's position acts as an offset from the beaten player: an aim of (0, 3,
// -5) with the body's centre at (1, 0, 2) becomes (1, 3, -3).
void SquidBattleRound::AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const {
  (void)plan;
  (void)accumTime;
  // Elsewhere the plans stand where they are: the duel does not move.
  if (scene == SceneName::Fail && player) aim.position += PlayerBodyCentre();
}

}  // namespace marudo
