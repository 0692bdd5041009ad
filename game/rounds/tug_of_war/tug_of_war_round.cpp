/*
 * Runs the tug-of-war stage from setup to the change of scene. InitializeRound readies the teams
 * and resets the pull state, then InGameRoutine shows the hint, counts down and loops once per
 * frame until the rope is decided. In that loop taps and drain set power_, StepTarget turns the
 * power into teamCenterTargetPosZ, and Update eases teamCenterTr after it; the loop reads that
 * position back to decide the end. One of the two RoundClearPerformance routines then plays the
 * ending and asks GameManager for the next scene.
 */
#include "game/rounds/tug_of_war/tug_of_war_round.h"

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/common/particle_manager.h"
#include "game/common/round_step.h"
#include "game/contestants/participant.h"
#include "game/flow/camera_plan.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/progress_bar_set.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// Seconds of the endings: the fall, the view of the winners, the confetti.
constexpr float kFallSeconds = 3.0f;
constexpr float kClearViewSeconds = 1.5f;
constexpr float kConfettiSeconds = 1.5f;
constexpr float kFailViewSeconds = 3.0f;
// Confetti above the player (world units up, then either side) and its scale.
constexpr float kConfettiUp = 4.0f;
constexpr float kConfettiSide = 2.0f;
constexpr float kConfettiScale = 1.5f;

void SetHint(bool on) {
  if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->SetTutorialPlan(TutorialTypeName::TapFastToPull, on);
}

SimpleGaugeBar* ProgressGauge() {
  UIManager* ui = UIManager::Instance();
  ProgressBarSet* set = ui != nullptr ? ui->progressBarSet.get() : nullptr;
  return set != nullptr ? set->gaugeBar.get() : nullptr;
}

void HideBoosterOffer() {
  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(false);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

engine::Vector3 TugOfWarRound::TeamCenter() const {
  if (!player_Team || !enemy_Team) return engine::Vector3::zero;
  return (player_Team->transform().position() + enemy_Team->transform().position()) * 0.5f;
}

bool TugOfWarRound::IsRVBoostered() const {
  UIManager* ui = UIManager::Instance();
  Panel_BoosterRV* panel = ui != nullptr ? ui->panel_boosterRV.get() : nullptr;
  const BoosterRVPlan* plan = panel != nullptr ? panel->GetBoosterRVPlan(RVTypeName::BoosterRv_TugPullingPower) : nullptr;
  return plan != nullptr && plan->isActivated;
}

// The front of the list has to be the player, as InitializeTugOfWarTeam gives index 0
// ParticipantType::Player. An empty entry there also gives null.
Participant* TugOfWarRound::Player() const {
  if (!player_Team || player_Team->participants.empty()) return nullptr;
  return player_Team->participants.front().get();
}

ManualPanel_TugOfWar* TugOfWarRound::ManualPanel() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_TugOfWar>(StageName::TugOfWar) : nullptr;
}

// The order matters: a team is checked for null before its flag and member list are read. tug,
// flagObj and mapCenterTr are not asked for, since the code that uses them accepts null.
std::string TugOfWarRound::MissingStageData() const {
  if (!teamCenterTr) return "teamCenterTr";
  if (!player_Team) return "player_Team";
  if (!enemy_Team) return "enemy_Team";
  if (!player_Team->isPlayerTeam) return "player_Team.isPlayerTeam";
  if (enemy_Team->isPlayerTeam) return "enemy_Team.isPlayerTeam";
  if (player_Team->participants.empty()) return "player_Team.participants";
  if (enemy_Team->enemies.empty()) return "enemy_Team.enemies";
  return {};
}

void TugOfWarRound::InitializeRound() {
  teamCenterTargetPosZ = 0.0f;
  power_ = 0.0f;
  pullTimer_ = 0.0f;
  pulling_ = false;
  nowStepName = StepName_TugOfWar::Playing;
  panel_ = engine::Ref<ManualPanel_TugOfWar>(ManualPanel());

  // An incomplete stage is reported but setup goes on: the loop below skips a missing team and
  // still readies the other.
  if (const std::string missing = MissingStageData(); !missing.empty()) {
    engine::Debug::LogError("TugOfWarRound: the stage data has no " + missing +
                                "; the tug-of-war template needs both teams (a player's team with its participants and a "
                                "devils' team with its enemies, filled by TugOfWarTeam::Bake) and the moving centre",
                            this);
  }
  for (const engine::Ref<TugOfWarTeam>& team : {player_Team, enemy_Team}) {
    if (!team) continue;
    team->InitializeTugOfWarTeam();
    team->TugIdle();
  }
}

void TugOfWarRound::Update() {
  if (!teamCenterTr) return;
  // The centre is drawn to x = 0 and the fixed height as well as to the target z. With 0.5 to go,
  // one frame covers 0.0625; after 30 frames about 2% of the gap is left.
  const engine::Vector3 target(0.0f, kCentreHeight, teamCenterTargetPosZ);
  teamCenterTr->SetPosition(engine::Vector3::Lerp(teamCenterTr->position(), target, kCentreEasing));
}

void TugOfWarRound::OnDestroy() {
  // The panel outlives this copy of the stage; its countdown and gauge must not show over the
  // next stage.
  if (ManualPanel_TugOfWar* panel = panel_.get()) panel->SetUI({});
  RoundBase::OnDestroy();
}

void TugOfWarRound::MakeStepName(StepName_TugOfWar stepName) {
  nowStepName = stepName;
  ApplyRoundStep(SceneName::InGame_TugOfWar, stepName, ManualPanel());
}

engine::Routine TugOfWarRound::CountdownRoutine() {
  // Index 0 is counted too, so four images show, 3 down to 0, each for about 0.25 + 0.5 + 0.25 = 1
  // s. Without a counter only the haptic and the 0.5 s stay remain.
  for (int i = kCountdownFrom; i >= 0; --i) {
    plugins::MMVibrationManager::Haptic(plugins::HapticTypes::MediumImpact);
    ManualPanel_TugOfWar* panel = ManualPanel();
    engine::Ref<CounterUi> counter = panel != nullptr ? panel->counterUi : engine::Ref<CounterUi>();
    if (counter) co_await counter->SetCounterScaleRoutine(i, engine::Vector3::one, kCounterScaleSeconds);
    co_await engine::WaitForSeconds{kCounterStaySeconds};
    if (counter) co_await counter->SetCounterScaleRoutine(i, engine::Vector3(1.0f, 0.0f, 1.0f), kCounterScaleSeconds);
  }
}

void TugOfWarRound::StepTarget(float centreZ) {
  for (const engine::Ref<TugOfWarTeam>& team : {player_Team, enemy_Team}) {
    if (team) team->TugPull();
  }
  // p runs from -0.5 (no power) to 0.5 (full). With the centre at -2, power 8 gives p = 0.3 and a
  // target of -2.3, or -2.51 boosted; power 3 gives p = -0.2 and a target of -1.8 with or without
  // the booster. Power 5 sets the target to where the centre stands, which stops the rope.
  const float p = power_ / kPowerMax - 0.5f;
  // The booster lengthens only the player's winning steps, never a losing one.
  const float f = IsRVBoostered() && p > 0.0f ? kBoosteredStepFactor : 1.0f;
  // The step starts from the eased position, not the old target, so distance the centre has not
  // yet covered is dropped rather than added up.
  teamCenterTargetPosZ = centreZ - p * f;
}

engine::Routine TugOfWarRound::InGameRoutine() {
  MakeStepName(StepName_TugOfWar::Playing);
  SetHint(true);
  co_await engine::WaitForSeconds{kHintSeconds};

  co_await CountdownRoutine();
  co_await engine::WaitForEndOfFrame{};

  if (ManualPanel_TugOfWar* panel = ManualPanel(); panel != nullptr && panel->tugGuageBar) {
    panel->tugGuageBar->StartGaugeRoutine();
  }
  // The pull starts from zero and this routine reads input only in the loop below, so taps during
  // the countdown count for nothing. Without a tap in the first half second, the first step goes
  // 0.5 towards the devils.
  power_ = 0.0f;
  pullTimer_ = 0.0f;
  pulling_ = true;

  bool won = false;
  while (true) {
    const engine::Ref<Participant> player(Player());
    if (player) player->SetBoosteredEffect(IsRVBoostered());

    // A stage without its centre cannot be decided; it was reported at assembly.
    const float centreZ = teamCenterTr ? teamCenterTr->position().z : 0.0f;
    // Tested before the input, so the deciding frame takes no more taps. Unboosted steps are at
    // most 0.5 long, so from z = 0 it takes at least 16 of them, about 8 s, to reach either end.
    if (centreZ >= kEndZ) break;
    if (centreZ <= -kEndZ) {
      won = true;
      break;
    }

    pullTimer_ += engine::Time::deltaTime();
    if (engine::Input::GetMouseButtonDown(0)) {
      plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
      SetHint(false);
      power_ += kPowerPerTap;
    } else {
      // Drain applies only on frames without a tap: 0.05 at 60 frames per second, so full power
      // runs out in about 3.3 s.
      power_ -= kPowerDrainPerSecond * engine::Time::deltaTime();
    }
    power_ = engine::Mathf::Clamp(power_, 0.0f, kPowerMax);

    // The timer restarts from zero instead of keeping the surplus, so even a long frame of 1.2 s
    // makes a single step.
    if (pullTimer_ > kPullInterval) {
      pullTimer_ = 0.0f;
      StepTarget(centreZ);
    }
    if (SimpleGaugeBar* gauge = ProgressGauge()) gauge->targetPerone = power_ / kPowerMax;
    co_await engine::NextFrame{};
  }
  pulling_ = false;

  HideBoosterOffer();
  SetHint(false);
  SetShown(tug, false);
  SetShown(flagObj, false);
  if (won) {
    co_await RoundClearPerformance_Clear();
  } else {
    co_await RoundClearPerformance_Fail();
  }
}

// Takes 3 + 1.5 + 1.5 = 6 s in all, as long as the fail ending's 3 + 3. The step stays Playing
// during the fall, so AimCamera keeps following the teams until BeforeClear is set.
engine::Routine TugOfWarRound::RoundClearPerformance_Clear() {
  if (StageManager* stages = StageManager::Instance()) stages->VibrationPatternPlay();
  if (enemy_Team) enemy_Team->Drop();
  if (player_Team) player_Team->Dance();
  co_await engine::WaitForSeconds{kFallSeconds};

  MakeStepName(StepName_TugOfWar::BeforeClear);
  co_await engine::WaitForSeconds{kClearViewSeconds};

  StageManager* stages = StageManager::Instance();
  const ParticleManager* particles = ParticleManager::Instance();
  const ParticlePlan* confetti = particles != nullptr ? particles->GetParticle(ParticleTypeName::ConfettiSmall) : nullptr;
  const Participant* player = Player();
  if (confetti != nullptr && stages != nullptr && player != nullptr) {
    const engine::Vector3 above = player->transform().position() + engine::Vector3::up * kConfettiUp;
    for (const engine::Vector3& side : {engine::Vector3::right, engine::Vector3::left}) {
      engine::GameObject* effect = confetti->ParticleInstantiatePlay(stages->notImprotantEnv.get(), above + side * kConfettiSide);
      if (effect != nullptr) effect->transform().SetLocalScale(engine::Vector3::one * kConfettiScale);
    }
  }
  co_await engine::WaitForSeconds{kConfettiSeconds};

  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::LevelClear);
}

engine::Routine TugOfWarRound::RoundClearPerformance_Fail() {
  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::Failure);
  if (enemy_Team) enemy_Team->Dance();
  if (player_Team) player_Team->Drop();
  co_await engine::WaitForSeconds{kFallSeconds};

  MakeStepName(StepName_TugOfWar::BeforeFail);
  co_await engine::WaitForSeconds{kFailViewSeconds};

  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::Fail);
}

// Adds to aim.position, so what the caller put there stays as an offset from the followed point.
// Other scenes and steps leave the aim unchanged.
void TugOfWarRound::AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const {
  (void)plan;
  (void)accumTime;
  if (scene == SceneName::TapToStart && mapCenterTr) {
    aim.position += mapCenterTr->position();
  } else if (scene == SceneName::InGame_TugOfWar && nowStepName == StepName_TugOfWar::Playing) {
    aim.position += TeamCenter();
  }
}

}  // namespace marudo
