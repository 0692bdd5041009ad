/*
 * Runs the secret walking round from stage set-up to the scene change that ends it.
 * InitializeRound checks the designer data and spawns the bodies, and InGameRoutine then loops
 * once a frame: input changes the speed, the speed moves the player, and the new position and
 * speed decide between winning, being noticed and going on. After the loop it takes down the
 * walk's displays and awaits one of two ending routines, which load the next scene. The step name
 * set along the way also steers AimCamera. References are tested again after waits because objects
 * can be destroyed in between.
 */
#include "game/rounds/secret_walking/secret_walking_round.h"

#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/common/particle_manager.h"
#include "game/common/round_step.h"
#include "game/common/static_method.h"
#include "game/contestants/participant_state_displayer.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/rounds/common/soccer_ball.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/rect_transform_extensions.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// The kick: Attack's third clip at normal speed.
constexpr int kKickClipIndex = 2;
// Devils start their kicks one after another: with three of them, at about 0, 0.05 and 0.1 s.
constexpr float kDevilTurnGapSeconds = 0.05f;
// The fall when noticed (newton-seconds on the head) and the knock-over's impulse size.
const engine::Vector3 kFailImpulse(30.0f, -30.0f, 0.0f);
constexpr float kCastAwayImpulse = 30.0f;
constexpr float kShakeRadius = 0.2f;
constexpr float kShakeSeconds = 0.1f;
constexpr float kBallFlightSeconds = 0.35f;
// Endings: the turn to face back, the pauses, the confetti's height over the player and life.
constexpr float kTurnBackSeconds = 0.5f;
constexpr float kFailFallSeconds = 1.0f;
constexpr float kEndingSeconds = 3.0f;
constexpr float kConfettiHeight = 4.0f;
constexpr float kConfettiSeconds = 10.0f;

SimpleAnimator* AnimatorOf(Human* body) { return body != nullptr ? body->simpleAnimator() : nullptr; }

// Does nothing for a missing body or animator, so callers can pass human() unchecked.
void Play(Human* body, HumanAnimTypeName name) {
  if (SimpleAnimator* animator = AnimatorOf(body)) animator->PlayAnim(AnimCategoryName::Human, name, false, 1.0f);
}

// The body part carrying the sphere collider (the head) and its rigid body.
engine::Rigidbody* HeadBodyOf(Human& human) {
  for (engine::SphereCollider* sphere : human.GetComponentsInChildren<engine::SphereCollider>(true)) {
    if (auto* body = sphere->GetComponent<engine::Rigidbody>()) return body;
  }
  return nullptr;
}

// Drops the height so that a direction between two points at different heights turns a devil about
// the vertical only, without tilting it.
engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0.0f;
  return v;
}

void Haptic() { plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact); }

}  // namespace

bool SecretWalkingRound::IsRVBoostered() const {
  UIManager* ui = UIManager::Instance();
  if (ui == nullptr || !ui->panel_boosterRV) return false;
  const BoosterRVPlan* plan = ui->panel_boosterRV->GetBoosterRVPlan(RVTypeName::BoosterRv_SecretWalking);
  return plan != nullptr && plan->isActivated;
}

ManualPanel_SecretWalking* SecretWalkingRound::ManualPanel() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_SecretWalking>(StageName::SecretWalking) : nullptr;
}

// The strict z test also keeps the two lines apart, so the goal distance that InGameRoutine
// divides by is never zero at the start of the walk.
bool SecretWalkingRound::IsPlayable() const {
  return nowPlayer && startLineTr && endLineTr && endLineTr->position().z > startLineTr->position().z;
}

void SecretWalkingRound::InitializeRound() {
  panel_ = engine::Ref<ManualPanel_SecretWalking>(ManualPanel());
  if (ManualPanel_SecretWalking* panel = panel_.get()) {
    if (panel->speedGaugeBar) panel->speedGaugeBar->SetPeroneManual(0.0f);
    if (panel->speedTxt) panel->speedTxt->text = "0";
  }
  if (enemySpawnTrs.empty()) {
    engine::Debug::LogError("SecretWalkingRound: enemySpawnTrs is empty; give the stage at least one devil anchor", this);
  }
  if (!startLineTr) engine::Debug::LogError("SecretWalkingRound: startLineTr is missing; set the start line anchor", this);
  if (!endLineTr) engine::Debug::LogError("SecretWalkingRound: endLineTr is missing; set the end line anchor", this);
  if (startLineTr && endLineTr && endLineTr->position().z <= startLineTr->position().z) {
    engine::Debug::LogError("SecretWalkingRound: endLineTr must lie ahead of startLineTr along +z; move the end line", this);
  }
  SpawnParticipant();
}

// References are cleared before anything can fail, so a spawn that stops early leaves nowPlayer
// empty and IsPlayable() false. A fault with the player does not stop the devils from being made,
// and a bad anchor costs only its own devil.
void SecretWalkingRound::SpawnParticipant() {
  nowPlayer.reset();
  enemies.clear();
  StageManager* stages = StageManager::Instance();
  if (stages == nullptr || !stages->participantTemplate || !stages->devilTemplate) {
    engine::Debug::LogError("SecretWalkingRound: the StageManager needs its participantTemplate and devilTemplate", this);
    return;
  }

  if (startLineTr) {
    engine::GameObject& object = stages->participantTemplate.Instantiate(scene(), &transform());
    object.transform().SetLocalPosition(startLineTr->position());
    object.transform().SetLocalRotation(engine::Quaternion::identity);
    if (Participant* participant = object.GetComponent<Participant>()) {
      if (Human* body = participant->human()) body->SetRagDollMode(false);
      participant->InitializeParticipant(ParticipantType::Player, StageName::None);
      Play(participant->human(), HumanAnimTypeName::Idle);
      nowPlayer = engine::Ref<Participant>(participant);
    } else {
      engine::Debug::LogError("SecretWalkingRound: the participant template has no Participant on its root", this);
      engine::Destroy(&object);
    }
  }

  for (std::size_t i = 0; i < enemySpawnTrs.size(); ++i) {
    engine::Transform* anchor = enemySpawnTrs[i].get();
    if (anchor == nullptr) {
      engine::Debug::LogError("SecretWalkingRound: enemySpawnTrs[" + std::to_string(i) + "] is missing; set the anchor", this);
      continue;
    }
    engine::GameObject& object = stages->devilTemplate.Instantiate(scene(), anchor);
    object.transform().SetLocalPosition(engine::Vector3::zero);
    object.transform().SetLocalRotation(engine::Quaternion::identity);
    Enemy* enemy = object.GetComponent<Enemy>();
    if (enemy == nullptr) {
      engine::Debug::LogError("SecretWalkingRound: the devil template has no Enemy on its root", this);
      engine::Destroy(&object);
      continue;
    }
    if (Human* body = enemy->human()) body->SetRagDollMode(false);
    enemy->InitializeEnemy(EnemyTypeName::NormalDevil, StageName::SecretWalking);
    // After the set-up, which dresses a normal devil bare-headed: the first one leads, horned.
    if (i == 0) {
      if (Human* body = enemy->human()) body->EquipHead(SkinName_Head::DevilHorn);
    }
    Play(enemy->human(), HumanAnimTypeName::Idle);
    enemies.emplace_back(enemy);
  }
}

// The stored step must stay current because AimCamera chooses its offset by it and the bot plays
// only while it is Walking.
void SecretWalkingRound::MakeStepName(StepName_SecretWalking stepName) {
  nowStepName = stepName;
  ApplyRoundStep(SceneName::InGame_SecretWalking, stepName, ManualPanel());
}

// Shows the speed as a gauge target and as a whole number; w = 0.75, the detection speed, becomes
// 0.975 and reads 97. The bot plays from this text and its red colour, so a change to the scale or
// the colour changes how it plays.
void SecretWalkingRound::SetSpeedDisplay(float walkingSpeed, bool noticed) {
  ManualPanel_SecretWalking* panel = ManualPanel();
  if (panel == nullptr) return;
  if (panel->speedGaugeBar) panel->speedGaugeBar->targetPerone = walkingSpeed;
  if (panel->speedTxt) {
    const float shown = RectTransformExtensions::RemapFloat(walkingSpeed, {0.0f, 1.0f}, {0.0f, kSpeedTextMax});
    // A hair over the product, so that 1 × 130 reads 130 and not 129 after rounding.
    panel->speedTxt->text = std::to_string(static_cast<int>(100.0f * shown + 1e-3f));
    panel->speedTxt->color = noticed ? engine::Color::red : engine::Color::white;
  }
}

void SecretWalkingRound::ShowStateMark(bool b) {
  if (nowPlayer && nowPlayer->participantStateDisplayer) nowPlayer->participantStateDisplayer->SetOn(b, kStateMarkSeconds, false);
}

void SecretWalkingRound::SetHoldHint(bool b) {
  if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->SetTutorialPlan(TutorialTypeName::HoldToWalk, b);
}

// The walk itself, one pass of the loop per frame. It leaves the loop with won set on crossing the
// line, or unset once fast walking has lasted too long, and both ways share the clean-up below.
engine::Routine SecretWalkingRound::InGameRoutine() {
  if (!IsPlayable()) {
    engine::Debug::LogError("SecretWalkingRound: the walk cannot start without its player and both lines; see the set-up errors", this);
    // A stage that cannot be played goes to the Fail scene, so the game does not wait on a walk
    // that never starts.
    if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::Fail);
    co_return;
  }
  MakeStepName(StepName_SecretWalking::Walking);
  engine::Debug::Log("Start Walking");
  nowWalkingSpeed = 0.0f;
  nowDetectionTime = 0.0f;
  if (ManualPanel_SecretWalking* panel = ManualPanel(); panel != nullptr && panel->speedGaugeBar) panel->speedGaugeBar->StartGaugeRoutine();
  // Measured once, as the fixed length that progress is a share of.
  const float goalDistance = engine::Vector3::Distance(startLineTr->position(), endLineTr->position());
  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(true);

  bool won = false;
  bool hintShown = false;
  // False until the hint has been set once, so the first decision is sent whatever state the hint
  // was left in. After that a call goes out only when the hint has to change.
  bool hintKnown = false;
  while (true) {
    if (!nowPlayer || !endLineTr) co_return;
    Participant& player = *nowPlayer;
    // Read every frame, so a booster bought during the walk works from the next pass.
    const bool boosted = IsRVBoostered();
    player.SetBoosteredEffect(boosted);

    const float progress = 1.0f - engine::Vector3::Distance(player.transform().position(), endLineTr->position()) / goalDistance;
    const engine::Vector3 pointer = StaticMethod::MousePosition();
    // A press that lies over the interface counts as letting go, so tapping a button does not push
    // the player forward.
    const bool walking = engine::Input::GetMouseButton(0) && !StaticMethod::IsPointerOverUIObject({pointer.x, pointer.y});
    float acceleration = 0.0f;
    if (!walking) {
      if (progress < kHintProgress && nowDetectionTime < kDetectionSeconds && (!hintKnown || !hintShown)) {
        SetHoldHint(true);
        hintShown = hintKnown = true;
      }
      acceleration = -kDeceleration;
    } else {
      engine::Debug::Log(std::to_string(progress));
      // The hint goes away only while the player is walking past the first tenth. Letting go
      // beyond that point neither shows it nor hides it.
      if (progress > kHintProgress && (!hintKnown || hintShown)) {
        SetHoldHint(false);
        hintShown = false;
        hintKnown = true;
      }
      acceleration = kAcceleration;
    }
    // From rest, holding takes about 2.1 s to reach the detection speed (0.75 / 0.35) and about
    // 2.9 s to reach 1. Letting go at 1 takes 0.5 s to come down to 0.75, and the detection time
    // keeps growing during that slowdown.
    nowWalkingSpeed = engine::Mathf::Clamp(nowWalkingSpeed + engine::Time::deltaTime() * acceleration, 0.0f, 1.0f);

    if (SimpleAnimator* animator = AnimatorOf(player.human())) {
      const SimpleAnimator::ClipPtr walkClip = animator->GetAnim(AnimCategoryName::Human, HumanAnimTypeName::SecretWalk, false, 1.0f);
      // Played only when another clip is current; asking for it every frame would keep starting
      // the walk again.
      if (walkClip && animator->nowClip != walkClip) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::SecretWalk, false, 1.0f);
      if (engine::Animator* clips = animator->thisAnimator()) {
        // The clip's pace follows the speed: w = 0.5 gives 0.5 plain and 2.5 boosted.
        clips->SetFloat("AnimSpeed", boosted ? nowWalkingSpeed * kBoostedAnimFactor : nowWalkingSpeed);
      }
    }
    const float unitsPerSecond = boosted ? kBoostedWalkSpeed : kWalkSpeed;
    // Moves along world +z whichever way the body faces, the same axis the finish test uses. At w
    // = 0.5 the plain walk covers 1.75 units a second.
    player.transform().Translate(engine::Vector3::forward * (engine::Time::deltaTime() * nowWalkingSpeed * unitsPerSecond),
                                 engine::Space::World);

    bool noticed = false;
    // Tested before detection, so a player who crosses on the very frame that would have used up
    // the detection time still wins. The display is written here because the break skips the usual
    // update, and it ends white.
    if (player.transform().position().z > endLineTr->position().z) {
      won = true;
      SetSpeedDisplay(nowWalkingSpeed, false);
      break;
    }
    // A single frame below the detection speed clears the whole count: 1.9 s of fast walking
    // followed by a short slowdown starts again from zero.
    if (nowWalkingSpeed < kDetectionSpeed) {
      ShowStateMark(false);
      nowDetectionTime = 0.0f;
    } else if (boosted) {
      ShowStateMark(false);
    } else {
      Haptic();
      noticed = true;
      ShowStateMark(true);
      nowDetectionTime += engine::Time::deltaTime();
    }
    SetSpeedDisplay(nowWalkingSpeed, noticed);
    // The limit itself is still allowed; only a total above 2 s loses. Leaving before the wait
    // starts the ending in the same frame.
    if (nowDetectionTime > kDetectionSeconds) break;
    co_await engine::NextFrame{};
  }

  // Everything the walk switched on is switched off before either ending starts, so the mark,
  // booster panel, hint and running gauge do not stay over the performance.
  ShowStateMark(false);
  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(false);
  SetHoldHint(false);
  if (ManualPanel_SecretWalking* panel = ManualPanel(); panel != nullptr && panel->speedGaugeBar) panel->speedGaugeBar->StopGaugeRoutine();
  if (won) {
    co_await RoundClearPerformance_Clear();
  } else {
    co_await RoundClearPerformance_Fail();
  }
}

engine::Routine SecretWalkingRound::RoundClearPerformance_Clear() {
  if (StageManager* stages = StageManager::Instance()) stages->VibrationPatternPlay();
  MakeStepName(StepName_SecretWalking::BeforeClear);
  if (!nowPlayer) co_return;
  Play(nowPlayer->human(), HumanAnimTypeName::Idle);
  engine::Debug::Log("Clear");
  nowPlayer->Rotate(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f), kTurnBackSeconds);
  // Rotate is given this same duration, so the wait keeps the confetti and the dance until the
  // turn's time is over.
  co_await engine::WaitForSeconds{kTurnBackSeconds};
  if (!nowPlayer) co_return;
  const ParticleManager* particles = ParticleManager::Instance();
  if (const ParticlePlan* confetti = particles != nullptr ? particles->GetParticle(ParticleTypeName::ConfettiSmall) : nullptr) {
    confetti->ParticleInstantiatePlay(nowPlayer->transform().position() + engine::Vector3::up * kConfettiHeight, kConfettiSeconds);
  }
  Play(nowPlayer->human(), HumanAnimTypeName::Dance);
  co_await engine::WaitForSeconds{kEndingSeconds};
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::LevelClear);
}

// The kicks run as coroutines of their own while this routine goes on with its waits. With four
// devils the last kick starts at about 0.15 s, the dance at 1.15 s, and the Fail scene comes at
// about 4.15 s.
engine::Routine SecretWalkingRound::RoundClearPerformance_Fail() {
  MakeStepName(StepName_SecretWalking::BeforeFail);
  engine::Debug::Log("Fail");
  if (nowPlayer) Play(nowPlayer->human(), HumanAnimTypeName::Fear);

  // A copy: the list is walked across waits.
  const std::vector<engine::Ref<Enemy>> kickers = enemies;
  for (std::size_t i = 0; i < kickers.size(); ++i) {
    if (i > 0) co_await engine::WaitForSeconds{kDevilTurnGapSeconds};
    Enemy* devil = kickers[i].get();
    if (devil == nullptr || !nowPlayer) continue;
    const engine::Vector3 towards = Flat(nowPlayer->transform().position()) - Flat(devil->transform().position());
    // A devil at the player's own ground point has no direction to look in, so it keeps the
    // rotation it had.
    if (towards.sqrMagnitude() > 0.0f) devil->transform().SetRotation(engine::Quaternion::LookRotation(towards, engine::Vector3::up));
    Haptic();
    StartCoroutine(KickAndShot(kickers[i], nowPlayer));
  }

  if (nowPlayer) {
    if (Human* body = nowPlayer->human()) {
      if (engine::Rigidbody* head = HeadBodyOf(*body)) head->AddForce(kFailImpulse, engine::ForceMode::Impulse);
    }
  }
  co_await engine::WaitForSeconds{kFailFallSeconds};

  for (const auto& devil : enemies) {
    if (devil) Play(devil->human(), HumanAnimTypeName::Dance);
  }
  if (nowPlayer) nowPlayer->Rotate(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f), kTurnBackSeconds);
  co_await engine::WaitForSeconds{kEndingSeconds};
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::Fail);
}

// Both references are taken by value, so the coroutine holds its own copies across the wait and
// can tell afterwards whether either object is gone.
engine::Routine SecretWalkingRound::KickAndShot(engine::Ref<Enemy> enemy, engine::Ref<Participant> player) {
  if (!enemy) co_return;
  SimpleAnimator* animator = AnimatorOf(enemy->human());
  const SimpleAnimator::ClipPtr kick =
      animator != nullptr ? animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Attack, kKickClipIndex, 1.0f) : nullptr;
  // Without a clip the wait is zero seconds long and the hit still happens. A 1.2 s clip would put
  // the hit at 0.6 s.
  const float half = kick ? kick->length() * 0.5f : 0.0f;
  co_await engine::WaitForSeconds{half};
  if (!enemy || !player) co_return;
  // The ball starts at the moment the player is knocked over, so it chases a body that is already
  // falling and arrives about 0.35 s later.
  StartCoroutine(ShotBall(enemy, player));
  if (Human* body = player->human()) CastAwayRoutine(*body, player->transform().position() - enemy->transform().position());
  co_await engine::WaitForSeconds{half};
}

// Runs once for each devil whose kick lands, so several devils add up their pushes on the same
// head.
void SecretWalkingRound::CastAwayRoutine(Human& human, const engine::Vector3& forceDirection) {
  if (GameManager* game = GameManager::Instance()) game->CameraShake(kShakeRadius, kShakeSeconds);
  human.BleedingHead(forceDirection);
  human.SetRagDollMode(true);
  // A devil standing on the player gives no direction: the fall is then straight back.
  const engine::Vector3 direction = forceDirection.sqrMagnitude() > 0.0f ? forceDirection.normalized() : engine::Vector3::back;
  // The direction has length 1, so a devil 2 units away and one 10 units away both push with 30.
  if (engine::Rigidbody* head = HeadBodyOf(human)) head->AddForce(direction * kCastAwayImpulse, engine::ForceMode::Impulse);
}

// Only the visible ball depends on this routine: if it stops early for want of a template,
// KickAndShot still knocks the player over. A devil without a right foot anchor shoots from its
// own position.
engine::Routine SecretWalkingRound::ShotBall(engine::Ref<Enemy> shotEnemy, engine::Ref<Participant> hitParticipant) {
  StageManager* stages = StageManager::Instance();
  if (!shotEnemy || !hitParticipant || !soccerBallTemplate || stages == nullptr) co_return;
  Human* devilBody = shotEnemy->human();
  const HumanEquipPlan* foot = devilBody != nullptr ? devilBody->GetHumanEquipPlan(SkinTypeName::RightFoot) : nullptr;
  const engine::Vector3 start = foot != nullptr && foot->equipTr ? foot->equipTr->position() : shotEnemy->transform().position();
  engine::GameObject& ball = soccerBallTemplate.Instantiate(scene(), stages->notImprotantEnv.get());
  ball.transform().SetPosition(start);
  // Held as a reference so that a ball destroyed during a wait is noticed before it is moved.
  const engine::Ref<engine::GameObject> flying(&ball);

  float elapsed = 0.0f;
  while (true) {
    co_await engine::NextFrame{};
    if (!flying) co_return;
    elapsed += engine::Time::deltaTime();
    const float t = elapsed / kBallFlightSeconds;
    if (hitParticipant) {
      const Human* body = hitParticipant->human();
      // Read again each frame because the body moves as it falls. If the participant disappears,
      // the ball stays where it was until its time runs out.
      const engine::Vector3 target = body != nullptr ? body->center() : hitParticipant->transform().position();
      flying->transform().SetPosition(engine::Vector3::Lerp(start, target, engine::Mathf::Clamp01(t)));
    }
    // The clamp above puts the ball exactly on the target in this last pass, and at 0.175 s it is
    // half-way there.
    if (t > 1.0f) break;
  }
  engine::Destroy(flying.get());
}

void SecretWalkingRound::OnDestroy() {
  // The panel outlives this copy of the stage; its gauge must not show over the next stage.
  if (ManualPanel_SecretWalking* panel = panel_.get()) panel->SetUI({});
  RoundBase::OnDestroy();
}

// Adds the player's place to the aim it is given, so the position already in aim acts as an offset
// from the player. The walk follows the root, while BeforeFail and the Fail scene follow the head,
// which moves away from the root once the body falls. BeforeClear adds nothing.
void SecretWalkingRound::AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const {
  (void)plan;
  (void)accumTime;
  if (!nowPlayer) return;
  const Human* body = nowPlayer->human();
  const engine::Transform* head = body != nullptr ? body->headTr() : nullptr;
  const engine::Vector3 headPosition = head != nullptr ? head->position() : nowPlayer->transform().position();
  if (scene == SceneName::InGame_SecretWalking) {
    if (nowStepName == StepName_SecretWalking::Walking) aim.position += nowPlayer->transform().position();
    if (nowStepName == StepName_SecretWalking::BeforeFail) aim.position += headPosition;
  } else if (scene == SceneName::Fail) {
    aim.position += headPosition;
  }
}

}  // namespace marudo
