/*
 * Runs the marbles round as a chain of coroutines: a question draws a bet and puts the buttons up,
 * an answer starts the verdict, and the verdict leads to the next question or to the clear
 * performance. nowStepName is the gate between them, and MakeStepName keeps the panel and gauge
 * colour in line with it. InitializeRound must come first, as it gathers the marbles, sets up the
 * rival and subscribes to the booster. Managers and the rival's hand are looked up when needed,
 * and an effect whose target is null is skipped.
 */
#include "game/rounds/odd_or_even/odd_or_even_round.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/vector3.h"
#include "engine/render/renderer.h"
#include "game/common/particle_manager.h"
#include "game/common/round_step.h"
#include "game/contestants/human.h"
#include "game/contestants/simple_animator.h"
#include "game/contestants/skin_obj.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// Seconds of each beat of a question and of its answer.
constexpr float kCloseSeconds = 1.0f;
constexpr float kShowSeconds = 1.0f;
constexpr float kVerdictSeconds = 0.3f;
constexpr float kOpenSeconds = 0.5f;
constexpr float kCounterFillSeconds = 0.5f;
constexpr float kCounterSeconds = 1.0f;
constexpr float kCloseAgainSeconds = 0.3f;
// The clear performance: beats (s), the rival's fall's shake (radius, s), the confetti.
constexpr float kBeforeClearSeconds = 1.0f;
constexpr float kFallShakeRadius = 0.01f;
constexpr float kFallShakeSeconds = 0.1f;
constexpr float kFallSeconds = 0.5f;
constexpr float kConfettiSeconds = 0.5f;
constexpr float kDanceSeconds = 1.5f;
constexpr float kConfettiUp = 4.0f;
constexpr float kConfettiSide = 2.0f;
constexpr float kConfettiScale = 1.3f;

SimpleAnimator* AnimatorOf(Human* body) { return body != nullptr ? body->simpleAnimator() : nullptr; }

}  // namespace

bool OddOrEvenRound::IsRVboostered() const {
  UIManager* ui = UIManager::Instance();
  Panel_BoosterRV* panel = ui != nullptr ? ui->panel_boosterRV.get() : nullptr;
  const BoosterRVPlan* plan = panel != nullptr ? panel->GetBoosterRVPlan(RVTypeName::BoosterRv_SeeTheMarbles) : nullptr;
  return plan != nullptr && plan->isActivated;
}

ManualPanel_OddOrEven* OddOrEvenRound::ManualPanel() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_OddOrEven>(StageName::OddOrEven) : nullptr;
}

// Follows rival, body, equip plan and worn skin object, and gives null at the first gap. It is
// looked up anew on each call, so callers get the hand worn at that moment.
engine::GameObject* OddOrEvenRound::RivalHand() const {
  Human* body = rival ? rival->human() : nullptr;
  HumanEquipPlan* plan = body != nullptr ? body->GetHumanEquipPlan(SkinTypeName::RightHand) : nullptr;
  SkinObj* hand = plan != nullptr ? plan->nowEquipedSkinObj.get() : nullptr;
  return hand != nullptr ? &hand->gameObject() : nullptr;
}

int OddOrEvenRound::ShownMarbleCount() const {
  int shown = 0;
  for (const auto& marble : nowMarbles) {
    // Tests activeInHierarchy, so marbles under a hidden parent do not count even when SetMarbles
    // has switched them on.
    if (marble && marble->gameObject().activeInHierarchy()) ++shown;
  }
  return shown;
}

void OddOrEvenRound::InitializeRound() {
  nowMarbles.clear();
  for (Marble* marble : GetComponentsInChildren<Marble>(true)) nowMarbles.emplace_back(marble);
  SetMarbles(0);
  nowPlayerMarbleCount = initialPlayerMarbleCount;
  nowBettingMarbleCount = 0;
  if (Participant* body = player.get()) {
    body->InitializeParticipant(ParticipantType::Player, StageName::OddOrEven);
    if (SimpleAnimator* animator = AnimatorOf(body->human())) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, false, 1.0f);
  }
  if (Enemy* devil = rival.get()) {
    devil->InitializeEnemy(EnemyTypeName::BossDevil, StageName::OddOrEven);
    PlayRival(HumanAnimTypeName::Marble_Hide);
  }
  // Comes after InitializeEnemy, since the check looks for the hand the rival wears once it is set
  // up.
  ReportSetUpFaults();
  // The callback captures this, so the subscription must not outlive the round; OnDestroy resets
  // it.
  booster_.Subscribe([this](RVTypeName type) { OnBoosterEffect(type); });
  panel_ = engine::Ref<ManualPanel_OddOrEven>(ManualPanel());
}

// Only logs. A fault found here does not stop the set-up, so code that uses these parts has to
// keep its own null checks.
void OddOrEvenRound::ReportSetUpFaults() const {
  auto report = [this](const std::string& text) { engine::Debug::LogError("OddOrEvenRound: " + text, this); };
  if (!player) report("player is not set; point it at the stage's player Participant");
  if (!rival) {
    report("rival is not set; point it at the stage's devil Enemy");
  } else if (RivalHand() == nullptr) {
    report("the rival's RightHand slot holds no hand after its set-up; the skin catalogue needs DevilHand_Real");
  }
  if (!transparentHandMat) report("transparentHandMat is not set; the see-the-marbles booster needs it");
  // With four marbles a bet of 5 would show only 4, and a player counting them would answer even
  // while IsCorrect judges the 5.
  if (static_cast<int>(nowMarbles.size()) < kMaxBettingMarbleCount) {
    report("nowMarbles holds " + std::to_string(nowMarbles.size()) + " Marble objects; put at least " +
           std::to_string(kMaxBettingMarbleCount) + " under the round, one per marble the hand can hold");
  }
  if (initialPlayerMarbleCount < 0) {
    report("initialPlayerMarbleCount is " + std::to_string(initialPlayerMarbleCount) + "; a count of marbles starts at 0 or more");
  }
}

// Nothing in the round puts the former material back, so the effect lasts beyond the question on
// screen. The bot recognises a see-through hand by this same material.
void OddOrEvenRound::OnBoosterEffect(RVTypeName type) {
  if (type != RVTypeName::BoosterRv_SeeTheMarbles || !transparentHandMat) return;
  engine::GameObject* hand = RivalHand();
  if (hand == nullptr) return;
  // The hand is built of rigid parts (palm, fingers, thumb): every one of them goes see-through.
  for (engine::Renderer* part : hand->GetComponentsInChildren<engine::Renderer>(true)) part->SetSharedMaterial(transparentHandMat);
}

void OddOrEvenRound::OnDestroy() {
  booster_.Reset();
  // The panel outlives this copy of the stage; its buttons must not show over the next stage.
  if (ManualPanel_OddOrEven* panel = panel_.get()) panel->SetUI({});
  RoundBase::OnDestroy();
}

// A count of 4 shows marbles 0 to 3 and 0 hides them all; a count above the number collected shows
// just those there are.
void OddOrEvenRound::SetMarbles(int count) {
  for (std::size_t i = 0; i < nowMarbles.size(); ++i) {
    if (Marble* marble = nowMarbles[i].get()) marble->gameObject().SetActive(static_cast<int>(i) < count);
  }
}

void OddOrEvenRound::MakeStepName(StepName_OddOrEven stepName) {
  nowStepName = stepName;
  ManualPanel_OddOrEven* panel = ManualPanel();
  ApplyRoundStep(SceneName::InGame_OddOrEven, stepName, panel);
  UIManager* ui = UIManager::Instance();
  ProgressBarSet* progress = ui != nullptr ? ui->progressBarSet.get() : nullptr;
  SimpleGaugeBar* gauge = progress != nullptr ? progress->gaugeBar.get() : nullptr;
  engine::Image* background = gauge != nullptr ? gauge->background.get() : nullptr;
  // The colour comes from the panel, so without one the gauge keeps the colour it had.
  if (background != nullptr && panel != nullptr) background->color = panel->GaugeBackgroundColor(stepName);
}

// The hand has a SimpleAnimator of its own, apart from the body's that PlayRival drives, so the
// two can move independently.
void OddOrEvenRound::PlayHand(RealHandAnimTypeName name) const {
  engine::GameObject* hand = RivalHand();
  SimpleAnimator* animator = hand != nullptr ? hand->GetComponent<SimpleAnimator>() : nullptr;
  if (animator != nullptr) animator->PlayAnim(AnimCategoryName::RealHand, name, false, 1.0f);
}

void OddOrEvenRound::PlayRival(HumanAnimTypeName name) const {
  if (SimpleAnimator* animator = AnimatorOf(rival ? rival->human() : nullptr)) animator->PlayAnim(AnimCategoryName::Human, name, false, 1.0f);
}

// Ends once the first question's buttons are up, not when the round is over; the rest runs in
// coroutines started from the answers.
engine::Routine OddOrEvenRound::InGameRoutine() { co_await QuestionRoutine(); }

engine::Routine OddOrEvenRound::QuestionRoutine() {
  MakeStepName(StepName_OddOrEven::SelectOddOrEvenBefore);
  PlayHand(RealHandAnimTypeName::Close);
  co_await engine::WaitForSeconds{kCloseSeconds};
  PlayRival(HumanAnimTypeName::Marble_Show);
  co_await engine::WaitForSeconds{kShowSeconds};
  // The upper bound is passed as 7 because Range leaves out its upper end for integers; this gives
  // 3, 4, 5 or 6.
  nowBettingMarbleCount = engine::Random::Range(kMinBettingMarbleCount, kMaxBettingMarbleCount + 1);
  // The marbles are set before the step changes, so they are already countable when the buttons
  // come up.
  SetMarbles(nowBettingMarbleCount);
  MakeStepName(StepName_OddOrEven::SelectOddOrEven);
}

void OddOrEvenRound::WhenSelectedOddOrEvenBtn(bool isOdd) {
  if (nowStepName != StepName_OddOrEven::SelectOddOrEven) return;
  StartCoroutine(AfterSelectRoutine(nowBettingMarbleCount, isOdd));
}

// The beats after the verdict add up to 0.3 + 0.5 + 1.0 + 0.3 = 2.1 seconds, and a following
// question takes 2 more before its buttons show. The bet comes in as a parameter, so this routine
// does not depend on the field staying unchanged.
engine::Routine OddOrEvenRound::AfterSelectRoutine(int bettingCount, bool isOdd) {
  // Both branches leave SelectOddOrEven before the first wait. If the step moved on after it, taps
  // during those 0.3 seconds would still pass the check in WhenSelectedOddOrEvenBtn and be counted
  // again.
  if (IsCorrect(bettingCount, isOdd)) {
    plugins::MMVibrationManager::Haptic(plugins::HapticTypes::MediumImpact);
    // A bet of 5 answered odd is right, as 5 % 2 is not 0 and isOdd is true, so 5 marbles are
    // added. A wrong answer leaves the total alone.
    nowPlayerMarbleCount += bettingCount;
    MakeStepName(StepName_OddOrEven::ComfirmResult_Correct);
  } else {
    plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
    if (GameManager* game = GameManager::Instance()) game->CameraShake(kWrongShakeRadius, kWrongShakeSeconds);
    MakeStepName(StepName_OddOrEven::ComfirmResult_Wrong);
  }
  co_await engine::WaitForSeconds{kVerdictSeconds};

  PlayHand(RealHandAnimTypeName::Open);
  co_await engine::WaitForSeconds{kOpenSeconds};

  if (ManualPanel_OddOrEven* panel = ManualPanel(); panel != nullptr && panel->marbleDisplayer) {
    // Takes the new total, not the gain: going from 4 to 9 keeps slots 0 to 3 full and grows slots
    // 4 to 8.
    panel->marbleDisplayer->SetOn(nowPlayerMarbleCount, kCounterFillSeconds);
  }
  co_await engine::WaitForSeconds{kCounterSeconds};

  PlayHand(RealHandAnimTypeName::Close);
  co_await engine::WaitForSeconds{kCloseAgainSeconds};

  // Done after the closing beat, so that the marbles do not vanish from an open hand.
  SetMarbles(0);
  PlayRival(HumanAnimTypeName::Marble_Hide);
  // Three wins of 3 from zero make 9 and lead to another question; wins of 6 and 4 make 10 and
  // clear the round.
  if (nowPlayerMarbleCount < kClearMarbleCount) {
    // Started as a new coroutine rather than awaited, so this one ends here and routines do not
    // nest deeper with each question.
    StartCoroutine(QuestionRoutine());
    co_return;
  }
  // Awaited, so the LevelClear scene comes only after the whole performance, about 3.5 seconds of
  // beats.
  co_await Performance_Clear();
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::LevelClear);
}

engine::Routine OddOrEvenRound::Performance_Clear() {
  if (StageManager* stages = StageManager::Instance()) stages->VibrationPatternPlay();
  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(false);
  MakeStepName(StepName_OddOrEven::BeforeClear);
  co_await engine::WaitForSeconds{kBeforeClearSeconds};

  if (GameManager* game = GameManager::Instance()) game->CameraShake(kFallShakeRadius, kFallShakeSeconds);
  if (Human* body = rival ? rival->human() : nullptr) body->SetRagDollMode(true);
  co_await engine::WaitForSeconds{kFallSeconds};

  const ParticleManager* particles = ParticleManager::Instance();
  const ParticlePlan* confetti = particles != nullptr ? particles->GetParticle(ParticleTypeName::ConfettiSmall) : nullptr;
  StageManager* stages = StageManager::Instance();
  // The rival is checked again here, as it may have gone during the waits above.
  if (confetti != nullptr && rival && stages != nullptr) {
    const engine::Vector3 at = rival->transform().position();
    // One burst on each side: for a rival at the origin they start at (2, 4, 0) and (-2, 4, 0).
    for (const engine::Vector3& side : {engine::Vector3::right, engine::Vector3::left}) {
      engine::GameObject* burst =
          confetti->ParticleInstantiatePlay(stages->notImprotantEnv.get(), at + engine::Vector3::up * kConfettiUp + side * kConfettiSide);
      if (burst != nullptr) burst->transform().SetLocalScale(engine::Vector3::one * kConfettiScale);
    }
  }
  co_await engine::WaitForSeconds{kConfettiSeconds};

  if (player) {
    if (SimpleAnimator* animator = AnimatorOf(player->human())) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Dance, false, 1.0f);
  }
  engine::Debug::Log("Round Clear Performance");
  co_await engine::WaitForSeconds{kDanceSeconds};
}

}  // namespace marudo
