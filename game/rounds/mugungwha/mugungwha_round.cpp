/*
 * Builds the contestants on a grid and runs the round as a repeating cycle: green light, song,
 * head turn, look, punishment. InGameRoutine drives the cycle, while separate routines count the
 * clock down and mark whoever crosses the end line; they meet in the contestants' states and
 * nowRemainedSec, which RoundBreakCondition reads. Detector marks runners as Loser, and the
 * punishment later in the same cycle turns Loser and CastAway into Dead. InitializeRound has to
 * run before InGameRoutine, since it fills the list and sets the player and the clock. The
 * player's final state picks the ending.
 */
#include "game/rounds/mugungwha/mugungwha_round.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/common/game_sounds.h"
#include "game/common/layer_manager.h"
#include "game/common/particle_manager.h"
#include "game/common/round_step.h"
#include "game/common/static_method.h"
#include "game/contestants/human.h"
#include "game/contestants/participant_selection.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/camera_plan.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/rounds/common/soccer_ball.h"
#include "game/rounds/mugungwha/doll_song.h"
#include "game/rounds/mugungwha/manual_panel_mugung_wha.h"
#include "game/rounds/mugungwha/mugungwha_footsteps.h"
#include "game/rounds/mugungwha/participant_function_mugungwha.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// Seconds of each phase's random draws.
constexpr float kGreenTurnSeconds = 0.5f;
constexpr float kGreenHoldSeconds = 0.5f;
constexpr float kMinNextDetectingSeconds = 0.7f;
constexpr float kMaxNextDetectingSeconds = 2.0f;
constexpr float kMinSongSeconds = 1.0f;
constexpr float kMaxSongSeconds = 2.0f;
constexpr float kMinTurnSeconds = 0.7f;
constexpr float kMaxTurnSeconds = 2.0f;
// The cone comes up over this share of the turn, and goes over the given seconds after the shots.
constexpr float kRedLightRiseShare = 0.2f;
constexpr float kRedLightAlpha = 0.5f;
constexpr float kRedLightFadeSeconds = 0.3f;
// The punishment's camera shake: radius (world units), seconds.
constexpr float kShakeRadius = 0.1f;
constexpr float kShakeSeconds = 0.15f;
// The devils' kick: Attack's third clip, played at double speed.
constexpr int kKickClipIndex = 2;
constexpr float kKickSpeed = 2.0f;
// The worn ball grows to this local scale under the foot anchor over kBallGrowSeconds.
constexpr float kEquippedBallScale = 100.0f;
constexpr float kBallGrowSeconds = 0.3f;
constexpr float kBallFlightSeconds = 0.35f;
// Confetti at the end line: x either side, height.
constexpr float kConfettiX = 8.0f;
constexpr float kConfettiY = 4.0f;

ParticipantFunction_Mugungwha* FunctionOf(const engine::Ref<Participant>& participant) {
  return participant ? participant->GetComponent<ParticipantFunction_Mugungwha>() : nullptr;
}

// A missing contestant or function reads as Ready, which neither ends the round nor counts as
// cleared or dead.
ParticipantState StateOf(const engine::Ref<Participant>& participant) {
  const ParticipantFunction_Mugungwha* function = FunctionOf(participant);
  return function != nullptr ? function->nowParticipantState : ParticipantState::Ready;
}

SimpleAnimator* AnimatorOf(Enemy& enemy) {
  Human* body = enemy.human();
  return body != nullptr ? body->simpleAnimator() : nullptr;
}

// Null when the body, its right-foot plan or the anchor is absent; EquipSoccerBall then does
// nothing and ShotBall fires from the devil's own transform.
engine::Transform* RightFootOf(Enemy& enemy) {
  Human* body = enemy.human();
  if (body == nullptr) return nullptr;
  const HumanEquipPlan* plan = body->GetHumanEquipPlan(SkinTypeName::RightFoot);
  return plan != nullptr ? plan->equipTr.get() : nullptr;
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// A player marked Loser does not end the round yet; it goes on until the punishment makes them
// Dead. The waits poll this each frame, but the cycle itself ends only at the check after the
// punishment.
bool MugungwhaRound::RoundBreakCondition() const {
  const ParticipantState state = StateOf(nowPlayer);
  return state == ParticipantState::Cleared || state == ParticipantState::Dead || nowRemainedSec <= 0;
}

std::vector<engine::Ref<Participant>> MugungwhaRound::AiParticipants() const {
  std::vector<engine::Ref<Participant>> others;
  for (const auto& participant : nowTotalParticipants) {
    if (participant != nowPlayer) others.push_back(participant);
  }
  return others;
}

ManualPanel_MugungWha* MugungwhaRound::ManualPanel() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_MugungWha>(StageName::Mugungwha) : nullptr;
}

void MugungwhaRound::InitializeRound() { InitializeRound(horizontalSpawnCount, verticalSpawnCount); }

// Starts over from nothing: earlier contestants are destroyed, and both the list and nowPlayer are
// emptied before the grid is made. If the template or the stage's anchors are missing, an error is
// logged and the list stays empty, while the clock and detector are still set up.
void MugungwhaRound::InitializeRound(int horizontalSpawnCount, int verticalSpawnCount) {
  LayerManager* layers = LayerManager::Instance();
  if (ground && layers != nullptr) StaticMethod::SetLayerRecursively(ground->gameObject(), layers->bottomLayerMask);
  StaticMethod::DestroyAllChildren(participantsParent.get());
  nowTotalParticipants.clear();
  nowPlayer.reset();

  if (Enemy* boss = detectorDevil.get()) {
    boss->InitializeEnemy(EnemyTypeName::BossDevil, StageName::Mugungwha);
    if (SimpleAnimator* animator = AnimatorOf(*boss)) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::GreenLight, false, 1.0f);
  }
  for (const auto& devil : nowEnemies) {
    if (!devil) continue;
    devil->InitializeEnemy(EnemyTypeName::NormalDevil, StageName::Mugungwha);
    if (SimpleAnimator* animator = AnimatorOf(*devil)) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, true, 1.0f);
  }

  StageManager* stages = StageManager::Instance();
  if (stages == nullptr || !stages->participantTemplate) {
    engine::Debug::LogError("MugungwhaRound: no StageManager.participantTemplate to make the contestants from; set it in the scene", this);
  } else if (!startLine || !participantsParent) {
    engine::Debug::LogError("MugungwhaRound: the stage template needs its startLine and participantsParent", this);
  } else {
    const engine::Vector3 start = startLine->transform().position();
    // Integer division: 5 columns give column 2, the middle, and 4 give column 1, the lower-x one
    // of the middle pair.
    const int playerColumn = (horizontalSpawnCount - 1) / 2;
    for (int row = 0; row < verticalSpawnCount; ++row) {
      for (int column = 0; column < horizontalSpawnCount; ++column) {
        // Share of the grid's width: 5 columns give 0, 0.25, 0.5, 0.75 and 1. A lone column takes
        // the centre, which also avoids dividing by zero.
        const float across = horizontalSpawnCount > 1 ? static_cast<float>(column) / static_cast<float>(horizontalSpawnCount - 1) : 0.5f;
        engine::GameObject& object = stages->participantTemplate.Instantiate(scene(), participantsParent.get());
        object.transform().SetPosition({engine::Mathf::Lerp(-kGridHalfWidth, kGridHalfWidth, across) + start.x, 0.0f,
                                        start.z - kRowSpacing * static_cast<float>(row)});
        object.transform().SetLocalScale(engine::Vector3::one * kContestantScale);
        Participant* participant = object.GetComponent<Participant>();
        if (participant == nullptr) {
          engine::Debug::LogError("MugungwhaRound: the participant template has no Participant on its root", this);
          engine::Destroy(&object);
          continue;
        }
        // The template may leave the round's function to the round.
        if (object.GetComponent<ParticipantFunction_Mugungwha>() == nullptr) object.AddComponent<ParticipantFunction_Mugungwha>();
        // The player stands in the last row, the one with the largest kRowSpacing offset from the
        // start line.
        const bool isPlayer = column == playerColumn && row == verticalSpawnCount - 1;
        const ParticipantType type = isPlayer ? ParticipantType::Player : ParticipantType::NonPlayer;
        participant->InitializeParticipant(type, StageName::Mugungwha);
        const engine::Ref<Participant> ref(participant);
        nowTotalParticipants.push_back(ref);
        if (isPlayer) {
          nowPlayer = ref;
          object.AddComponent<MugungwhaFootsteps>();
        }
        if (Human* body = participant->human()) {
          if (SimpleAnimator* animator = body->simpleAnimator()) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, !isPlayer, 1.0f);
        }
      }
    }
  }

  nowRemainedSec = initialRemainedSec;
  SetTimerText(nowRemainedSec);
  if (detector) detector->InitializeDetector();
  // The handler holds this, so OnDestroy has to reset the subscription before the round is gone.
  booster_.Subscribe([this](RVTypeName type) { OnBoosterEffect(type); });
  panel_ = engine::Ref<ManualPanel_MugungWha>(ManualPanel());
}

void MugungwhaRound::OnBoosterEffect(RVTypeName type) {
  if (type == RVTypeName::BoosterRv_MugungwhaSpeed && nowPlayer) nowPlayer->SetBoosteredEffect(true);
}

void MugungwhaRound::OnDestroy() {
  booster_.Reset();
  // The panel outlives this copy of the stage; its banner must not show over the next stage.
  if (ManualPanel_MugungWha* panel = panel_.get()) panel->SetUI({});
  RoundBase::OnDestroy();
}

void MugungwhaRound::MakeStepName(StepName_MugungWha stepName) {
  nowStepName = stepName;
  ApplyRoundStep(SceneName::InGame_Mugungwha, stepName, ManualPanel());
}

void MugungwhaRound::ReadyToPlay() {
  if (detector) detector->RotateHead(true, 0.0f);
}

std::string MugungwhaRound::TimerString(int sec) {
  if (sec < 0) return {};
  // Hours are dropped: 125 gives 02 : 05 and 3600 gives 00 : 00.
  const int wrapped = sec % 3600;
  return TwoDigits(wrapped / 60) + " : " + TwoDigits(wrapped % 60);
}

void MugungwhaRound::SetTimerText(int sec) {
  if (sec < 0 || !timerText) return;
  timerText->text = TimerString(sec);
}

// InGameRoutine calls this as each green light begins. The player is left out because
// RunControlPlayer drives them, and the state test keeps caught, dead and cleared contestants from
// being set running again.
void MugungwhaRound::AllRunControlAI() {
  // By index, not over a copy: starting a contestant's routine never changes the list.
  for (std::size_t i = 0; i < nowTotalParticipants.size(); ++i) {
    const engine::Ref<Participant> participant = nowTotalParticipants[i];
    if (participant == nowPlayer) continue;
    ParticipantFunction_Mugungwha* function = FunctionOf(participant);
    if (function != nullptr && function->nowParticipantState == ParticipantState::GamePlaying) function->RunControlAI(true);
  }
}

// Puts a ball under the devil's right foot, or with b false destroys what is worn there. It does
// not look for a ball already in place, so each true needs a false before the next; InGameRoutine
// pairs them within one cycle.
void MugungwhaRound::EquipSoccerBall(Enemy& shotEnemy, bool b) {
  engine::Transform* foot = RightFootOf(shotEnemy);
  if (foot == nullptr) return;
  if (b) {
    if (!soccerBallTemplate) return;
    engine::GameObject& ball = soccerBallTemplate.Instantiate(scene(), foot);
    ball.transform().SetLocalPosition(engine::Vector3::zero);
    if (SoccerBall* soccerBall = ball.GetComponent<SoccerBall>()) {
      soccerBall->InitializeSoccerBall(engine::Vector3::one * kEquippedBallScale, kBallGrowSeconds);
    }
    return;
  }
  for (SoccerBall* worn : foot->GetComponentsInChildren<SoccerBall>(true)) engine::Destroy(&worn->gameObject());
}

void MugungwhaRound::ShotBall(Enemy& shotEnemy, Participant& hitParticipant) {
  StageManager* stages = StageManager::Instance();
  if (!soccerBallTemplate || stages == nullptr) return;
  engine::Transform* foot = RightFootOf(shotEnemy);
  engine::Transform& from = foot != nullptr ? *foot : shotEnemy.transform();
  engine::Transform* parent = stages->notImprotantEnv.get();
  engine::GameObject& ball = soccerBallTemplate.Instantiate(scene(), parent);
  ball.transform().SetPosition(from.position());
  GameSounds::PlayAt(GameSoundName::Gunshot, from.position());
  // The same size in the air as at the foot.
  const engine::Vector3 parentScale = parent != nullptr ? parent->lossyScale() : engine::Vector3::one;
  const engine::Vector3 footScale = from.lossyScale() * kEquippedBallScale;
  // Dividing by the parent's scale cancels it: a foot scale of 0.01 gives a world size of 1, and
  // under a parent scaled by 2 the local scale becomes 0.5.
  ball.transform().SetLocalScale({footScale.x / parentScale.x, footScale.y / parentScale.y, footScale.z / parentScale.z});
  StartCoroutine(BallFlightRoutine(engine::Ref<engine::Transform>(&ball.transform()), from.position(),
                                   engine::Ref<Participant>(&hitParticipant)));
}

// The start stays fixed while the aim follows the target's centre each frame, so the ball lands on
// a body that is still moving. If the target goes away the last aim holds; if no body was ever
// found, the aim is the start point and the ball stays there until it is removed.
engine::Routine MugungwhaRound::BallFlightRoutine(engine::Ref<engine::Transform> ball, engine::Vector3 from,
                                                  engine::Ref<Participant> target) {
  engine::Vector3 aim = from;
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    if (!ball) co_return;
    if (target) {
      if (Human* body = target->human()) aim = body->center();
    }
    const float u = elapsed / kBallFlightSeconds;
    ball->SetPosition(engine::Vector3::Lerp(from, aim, u));
    if (u >= 1.0f) {
      GameSounds::PlayAt(GameSoundName::BodyFall, aim);
      engine::Destroy(&ball->gameObject());
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// One random devil fires, whichever devils played the kick; with no devils, or an empty slot
// drawn, the contestant still dies, just without a ball.
void MugungwhaRound::SetParticipantDead(Participant& participant) {
  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
  if (!nowEnemies.empty()) {
    // size() is one past the last index, so the draw has to leave out its upper bound; the empty
    // test above keeps the range from being 0 to 0.
    const engine::Ref<Enemy>& shooter = nowEnemies[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(nowEnemies.size())))];
    if (shooter) ShotBall(*shooter, participant);
  }
  if (Human* body = participant.human()) body->BleedingHead(engine::Random::rotation().eulerAngles());
  if (ParticipantFunction_Mugungwha* function = participant.GetComponent<ParticipantFunction_Mugungwha>()) {
    function->MakeParticipantState(ParticipantState::Dead);
  }
}

// The second is taken off before the wait, so 30 shows as 29 when play begins and reaches 0 after
// 29 waits. It then holds at 0, and the routine runs on through the ending until the scene is no
// longer InGame_Mugungwha.
engine::Routine MugungwhaRound::TimerRoutine() {
  while (true) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || !game->SceneEquals(SceneName::InGame_Mugungwha)) co_return;
    nowRemainedSec = std::max(0, nowRemainedSec - 1);
    SetTimerText(nowRemainedSec);
    co_await engine::WaitForSeconds{1.0f};
  }
}

// Polls every frame and needs the contestant strictly past the line's z. Loser and CastAway still
// count as living here, so they are tested too. It has no end of its own: InGameRoutine stops it
// once the round is decided.
engine::Routine MugungwhaRound::ParticipantClearDetectRoutine() {
  while (true) {
    if (endLine) {
      const float lineZ = endLine->transform().position().z;
      // A copy: clearing plays the ceremony, which may start routines but never changes the list.
      for (const auto& participant : nowTotalParticipants) {
        ParticipantFunction_Mugungwha* function = FunctionOf(participant);
        if (function == nullptr) continue;
        const ParticipantState state = function->nowParticipantState;
        // A corpse stays where it fell; only the living cross.
        if (state == ParticipantState::Cleared || state == ParticipantState::Dead) continue;
        if (participant->transform().position().z > lineZ) function->MakeParticipantState(ParticipantState::Cleared);
      }
    }
    co_await engine::NextFrame{};
  }
}

// Returns at once, without giving up a frame, when the round is already decided. Otherwise it
// yields first and adds time afterwards, ending on the first frame past awaitTime: with frames of
// 0.2 s, a wait of 0.5 s ends on the third, at 0.6 s.
engine::Routine MugungwhaRound::WaitForSeconds_IfPlayerIsNotRoundBreakCondition(float awaitTime) {
  float elapsed = 0.0f;
  while (!RoundBreakCondition()) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    if (elapsed > awaitTime) co_return;
  }
}

// Shows the hint, opens play and repeats the light cycle until the round is decided, then plays
// the ending and changes scene. Managers and stage objects are looked up again after waits,
// because they can go while the routine is suspended.
engine::Routine MugungwhaRound::InGameRoutine() {
  TutorialManager* tutorials = TutorialManager::Instance();
  if (tutorials != nullptr) tutorials->SetTutorialPlan(TutorialTypeName::PressToRun_ReleaseToStop, true);
  co_await engine::WaitForSeconds{kHintSeconds};

  nowClearDetectingRoutine = StartCoroutine(ParticipantClearDetectRoutine());
  MakeStepName(StepName_MugungWha::Play_3p);
  ReadyToPlay();
  // The state has to come before any run control: AllRunControlAI passes over everyone who is not
  // GamePlaying.
  for (const auto& participant : nowTotalParticipants) {
    if (ParticipantFunction_Mugungwha* function = FunctionOf(participant)) function->MakeParticipantState(ParticipantState::GamePlaying);
  }
  StartCoroutine(TimerRoutine());
  if (ParticipantFunction_Mugungwha* player = FunctionOf(nowPlayer)) player->RunControlPlayer(true);

  while (true) {
    // The panel outlives the stage copy, but a Ref is re-checked after every wait anyway.
    engine::Ref<LightTxtProgress> banner;
    if (ManualPanel_MugungWha* panel = ManualPanel()) banner = panel->lightTxtProgress;

    // Green light: the doll sings with its back turned.
    if (banner) banner->MakeStatus(LightTxtProgressStatusName::GreenLight);
    if (Enemy* boss = detectorDevil.get()) {
      if (SimpleAnimator* animator = AnimatorOf(*boss)) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::GreenLight, false, 1.0f);
      doll_song::Sing(boss->gameObject());
    }
    if (detector) detector->RotateHead(false, kGreenTurnSeconds);
    AllRunControlAI();
    co_await WaitForSeconds_IfPlayerIsNotRoundBreakCondition(kGreenHoldSeconds);

    // With the hold and the song this gives 2.2 to 4.5 s of green light (0.5 + 0.7 + 1.0 up to 0.5
    // + 2.0 + 2.0), and the head's turn adds 0.7 to 2.0 s before the first check, frame rounding
    // aside.
    const float nextDetectingTime = engine::Random::Range(kMinNextDetectingSeconds, kMaxNextDetectingSeconds);
    engine::Debug::Log("nextDetectingTime : " + std::to_string(nextDetectingTime));
    co_await WaitForSeconds_IfPlayerIsNotRoundBreakCondition(nextDetectingTime);

    // The song: the banner gauge fills while it runs.
    const float songSeconds = engine::Random::Range(kMinSongSeconds, kMaxSongSeconds);
    if (Enemy* boss = detectorDevil.get()) doll_song::FitTo(boss->gameObject(), songSeconds);
    float sung = 0.0f;
    while (true) {
      sung += engine::Time::deltaTime();
      if (banner) {
        // 0.75 s into a 1.5 s song sets 0.5. The last pass can go slightly over 1, and
        // MakeStatus(RedLight) then sets exactly 1.
        if (SimpleGaugeBar* gauge = banner->simpleGaugeBar.get()) gauge->targetPerone = sung / songSeconds;
      }
      if (sung > songSeconds) break;
      co_await engine::NextFrame{};
    }

    // Red light: the devils ready their balls and the doll turns to the field.
    for (const auto& devil : nowEnemies) {
      if (devil) EquipSoccerBall(*devil, true);
    }
    if (banner) banner->MakeStatus(LightTxtProgressStatusName::RedLight);
    const float turnSeconds = engine::Random::Range(kMinTurnSeconds, kMaxTurnSeconds);
    if (detector) {
      // For a turn of 1.5 s the light is up after 0.3 s, long before the head faces the field.
      if (detector->redLight) detector->redLight->SetAlpha(kRedLightAlpha, kRedLightRiseShare * turnSeconds);
      detector->RotateHead(true, turnSeconds);
    }
    if (Enemy* boss = detectorDevil.get()) {
      if (SimpleAnimator* animator = AnimatorOf(*boss)) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::RedLight, false, 1.0f);
      doll_song::Hush(boss->gameObject());
      GameSounds::PlayAt(GameSoundName::HeadTurn, boss->transform().position());
    }
    co_await WaitForSeconds_IfPlayerIsNotRoundBreakCondition(turnSeconds);

    // The look, over whoever is in play as it begins.
    if (detector) {
      // The list is fixed here, but CheckAndMakeLoser tests the state again, so someone who
      // crosses the line during the look is left alone.
      co_await detector->DetectingRoutine(StaticMethod::GetParticipants(nowTotalParticipants, ParticipantState::GamePlaying));
    }

    // The punishment: the caught first, then the knocked aside, one per frame.
    if (GameManager* game = GameManager::Instance()) game->CameraShake(kShakeRadius, kShakeSeconds);
    // Refs rather than pointers, as the killing below is spread over frames and a contestant may
    // be gone by their turn.
    std::vector<engine::Ref<Participant>> killList = StaticMethod::GetParticipants(nowTotalParticipants, ParticipantState::Loser);
    for (const auto& knocked : StaticMethod::GetParticipants(nowTotalParticipants, ParticipantState::CastAway)) {
      killList.push_back(knocked);
    }
    for (const auto& devil : nowEnemies) {
      if (!devil) continue;
      if (SimpleAnimator* animator = AnimatorOf(*devil)) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Attack, kKickClipIndex, kKickSpeed);
      EquipSoccerBall(*devil, false);
    }
    for (const auto& victim : killList) {
      if (victim) SetParticipantDead(*victim);
      co_await engine::WaitForEndOfFrame{};
    }
    if (detector && detector->redLight) detector->redLight->SetAlpha(0.0f, kRedLightFadeSeconds);

    // The only way out of the loop, placed after the punishment so that a player caught in this
    // look is dead before the result is read.
    if (RoundBreakCondition()) {
      if ((tutorials = TutorialManager::Instance()) != nullptr) {
        tutorials->SetTutorialPlan(TutorialTypeName::PressToRun_ReleaseToStop, false);
      }
      if (ParticipantFunction_Mugungwha* player = FunctionOf(nowPlayer)) player->RunControlPlayer(false);
      // From here the line no longer marks anyone Cleared, so crossing it during the ending cannot
      // change the result.
      StopCoroutine(nowClearDetectingRoutine);
      MakeStepName(StepName_MugungWha::Play_3p);
      if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(false);
      co_await engine::NextFrame{};
      break;
    }
    co_await engine::NextFrame{};
  }

  if (detector) detector->RotateHead(true, kEndTurnSeconds);
  // Read once, and the state goes before the clock: a player who crossed the line wins even if the
  // time has also run out.
  const ParticipantState playerState = StateOf(nowPlayer);
  SceneName outcome = SceneName::Fail;
  if (playerState == ParticipantState::Dead) {
    co_await RoundEnd_ByDead();
  } else if (playerState == ParticipantState::Cleared) {
    co_await RoundEnd_ByClear();
    outcome = SceneName::LevelClear;
  } else {
    co_await RoundEnd_ByTimeOver();
  }
  // The round's own screen objects (the light banner) leave with the round: the outcome
  // screen is drawn over the field, not over them.
  if (ManualPanel_MugungWha* panel = ManualPanel()) panel->SetUI({});
  if (GameManager* game = GameManager::Instance()) game->MakeScene(outcome);
}

// The confetti needs its plan, the end line and the stage; without one of them it is skipped, and
// the ending keeps its full length.
engine::Routine MugungwhaRound::RoundEnd_ByClear() {
  StageManager* stages = StageManager::Instance();
  if (stages != nullptr) stages->VibrationPatternPlay();
  const ParticleManager* particles = ParticleManager::Instance();
  const ParticlePlan* confetti = particles != nullptr ? particles->GetParticle(ParticleTypeName::Confetti) : nullptr;
  if (confetti != nullptr && endLine && stages != nullptr) {
    const engine::Vector3 line = endLine->transform().position();
    for (float x : {-kConfettiX, kConfettiX}) {
      confetti->ParticleInstantiatePlay(stages->notImprotantEnv.get(), engine::Vector3(x, kConfettiY, line.z));
    }
  }
  co_await engine::WaitForSeconds{kEndingSeconds};
}

engine::Routine MugungwhaRound::RoundEnd_ByDead() { co_await engine::WaitForSeconds{kEndingSeconds}; }

// Everyone still short of the line is killed in the same frame, the player among them, unlike the
// punishment's one per frame.
engine::Routine MugungwhaRound::RoundEnd_ByTimeOver() {
  for (const auto& participant : nowTotalParticipants) {
    const ParticipantState state = StateOf(participant);
    if (participant && state != ParticipantState::Cleared && state != ParticipantState::Dead) SetParticipantDead(*participant);
  }
  co_await engine::WaitForSeconds{kEndingSeconds};
}

// While playing and on LevelClear the player's position is added to the aim already given, so the
// camera follows them. On Fail both position and rotation are replaced by an orbit round the body;
// other scenes, or no player, leave aim as it came.
void MugungwhaRound::AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const {
  (void)plan;
  if (!nowPlayer) return;
  switch (scene) {
    case SceneName::InGame_Mugungwha:
    case SceneName::LevelClear:
      aim.position += nowPlayer->transform().position();
      break;
    case SceneName::Fail: {
      const Human* body = nowPlayer->human();
      const engine::Vector3 centre = body != nullptr ? body->center() : nowPlayer->transform().position();
      const float angle = kOrbitAngularSpeed * accumTime;
      // At accumTime 0 the camera is kOrbitRadius along x from the body at kOrbitLowHeight, and it
      // is at kOrbitHighHeight once kOrbitRiseRate * accumTime reaches 1.
      aim.position = centre + engine::Vector3(kOrbitRadius * std::cos(angle),
                                              engine::Mathf::Lerp(kOrbitLowHeight, kOrbitHighHeight, kOrbitRiseRate * accumTime),
                                              kOrbitRadius * std::sin(angle));
      aim.rotation = engine::Quaternion::LookRotation(centre - aim.position, engine::Vector3::up);
      break;
    }
    default:
      break;
  }
}

}  // namespace marudo
