/*
 * Plays the marbles round for the bot, one tap per question. While the buttons are up, PlayFrame
 * draws a thinking time, waits it out, picks an answer and taps that button on screen. It goes by
 * what a player could see: it counts the marbles if the hand is see-through and otherwise guesses,
 * without reading the round's bet. answerAt_ and answered_ hold the progress within a question and
 * are reset whenever another step is on.
 */
#include "game/rounds/odd_or_even/odd_or_even_strategy.h"

#include <memory>
#include <optional>

#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/common/round_strategy_catalog.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/odd_or_even/manual_panel_odd_or_even.h"
#include "game/rounds/odd_or_even/odd_or_even_btn.h"
#include "game/rounds/odd_or_even/odd_or_even_round.h"

namespace marudo {
namespace {

const RoundStrategyCatalog::Registration kBotStrategy{StageName::OddOrEven, [] { return std::make_unique<OddOrEvenStrategy>(); }};

// Where a finger would tap the answer button, if it is on screen and takes touches.
std::optional<engine::Vector2> AnswerButtonPoint(const ManualPanel_OddOrEven& panel, bool isOdd) {
  const auto* plan = panel.GetUIPlan(StepName_OddOrEven::SelectOddOrEven);
  if (plan == nullptr) return std::nullopt;
  for (const auto& object : plan->sceneObjects) {
    if (!object) continue;
    // Called without true, so that only active buttons are found.
    for (const OddOrEvenBtn* answer : object->GetComponentsInChildren<OddOrEvenBtn>()) {
      const engine::Button* button = answer->GetComponent<engine::Button>();
      const auto* rect = dynamic_cast<const engine::RectTransform*>(&answer->transform());
      if (answer->isOdd != isOdd || button == nullptr || rect == nullptr || !button->IsInteractable()) continue;
      return rect->GetScreenRect().center();
    }
  }
  return std::nullopt;
}

// What a player sees: the hand drawn in the round's see-through material.
bool HandLooksSeeThrough(const OddOrEvenRound& round) {
  const engine::GameObject* hand = round.RivalHand();
  if (hand == nullptr || !round.transparentHandMat) return false;
  for (const engine::Renderer* part : hand->GetComponentsInChildren<engine::Renderer>()) {
    // One part in another material is enough for the hand to count as covered.
    if (part->sharedMaterial() != round.transparentHandMat) return false;
  }
  return true;
}

}  // namespace

void OddOrEvenStrategy::OnRoundStart(BotContext& context) {
  // A negative time means that none has been drawn yet for this question.
  answerAt_ = -1.0;
  answered_ = false;
  if (context.IsPressed()) context.Release();
}

void OddOrEvenStrategy::PlayFrame(BotContext& context) {
  StageManager* stages = StageManager::Instance();
  const OddOrEvenRound* round = stages != nullptr ? stages->GetRound<OddOrEvenRound>(StageName::OddOrEven) : nullptr;
  const ManualPanel_OddOrEven* panel = round != nullptr ? round->ManualPanel() : nullptr;
  // Each new question passes through other steps first, so this reset is what lets the bot answer
  // again.
  if (panel == nullptr || round->nowStepName != StepName_OddOrEven::SelectOddOrEven) {
    answerAt_ = -1.0;
    answered_ = false;
    return;
  }
  if (answered_) return;
  if (answerAt_ < 0.0) {
    // Drawn once per question; a new draw each frame would keep moving the deadline.
    answerAt_ = context.Now() + context.Random().Range(settings_.minThinkSeconds, settings_.maxThinkSeconds);
  }
  if (context.Now() < answerAt_) return;

  // Four marbles shown give 4 % 2 = 0, so even; with the hand covered, 0 or 1 is drawn and 1 means
  // odd.
  const bool isOdd = HandLooksSeeThrough(*round) ? round->ShownMarbleCount() % 2 != 0 : context.Random().Range(0, 2) == 1;
  if (const auto point = AnswerButtonPoint(*panel, isOdd)) {
    context.TapAt(*point);
    // Set only after a tap. If no usable button was found, the next frame tries again, with a new
    // guess when the hand is covered.
    answered_ = true;
  }
}

}  // namespace marudo
