#pragma once
// The shipped main scene with the marbles stage alone, in the deterministic game test world
// (1/60 s frames, scripted input, recorded ads), plus the reads and taps the round tests make.
#include "content/main_scene.h"
#include "content/rounds/odd_or_even/odd_or_even_stage.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "game/rounds/odd_or_even/manual_panel_odd_or_even.h"
#include "game/rounds/odd_or_even/odd_or_even_btn.h"
#include "game/rounds/odd_or_even/odd_or_even_round.h"
#include "tests/game/support/game_test_world.h"

namespace oddoreventest {

inline gametest::GameTestOptions OddOrEvenOnly() {
  gametest::GameTestOptions options;
  options.build = [](engine::Scene& scene) {
    content::MainSceneOptions stages;
    stages.stages = {{marudo::StageName::OddOrEven, &content::BuildOddOrEvenStage}};
    return content::BuildMainScene(scene, stages);
  };
  return options;
}

class OddOrEvenGame : public gametest::GameTestWorld {
 public:
  explicit OddOrEvenGame(int seed = 7) : gametest::GameTestWorld(OddOrEvenOnly()) { engine::Random::InitState(seed); }

  marudo::OddOrEvenRound* Round() const { return stages().GetRound<marudo::OddOrEvenRound>(marudo::StageName::OddOrEven); }
  marudo::ManualPanel_OddOrEven& Panel() const { return *Round()->ManualPanel(); }
  marudo::StepName_OddOrEven Step() const { return Round()->nowStepName; }
  // False while no marbles stage is assembled.
  bool AtStep(marudo::StepName_OddOrEven step) const { return Round() != nullptr && Step() == step; }

  // The answer button's Button, from the SelectOddOrEven plan.
  engine::Button& AnswerButton(bool isOdd) const {
    for (const auto& object : Panel().GetUIPlan(marudo::StepName_OddOrEven::SelectOddOrEven)->sceneObjects) {
      for (marudo::OddOrEvenBtn* answer : object->GetComponentsInChildren<marudo::OddOrEvenBtn>(true)) {
        if (answer->isOdd == isOdd) return *answer->GetComponent<engine::Button>();
      }
    }
    throw std::logic_error("the marbles panel has no such answer button");
  }
  // The answer that is right (or wrong) for the marbles in the hand now.
  bool Answer(bool right) const { return (Round()->nowBettingMarbleCount % 2 != 0) == right; }

  // From launch to the first question's buttons on screen and taking touches.
  bool StartQuestion() {
    if (!Settle(marudo::SceneName::TapToStart)) return false;
    Tap(kFreeSpot);
    return NextQuestion();
  }
  // Frames until the buttons of a question are up and have popped in.
  bool NextQuestion() {
    if (!RunUntil([&] { return AtStep(marudo::StepName_OddOrEven::SelectOddOrEven); }, 600)) return false;
    world().Seconds(0.5);
    return true;
  }
  // Taps the answer's button as a finger would, and lets the tap land.
  void TapAnswer(bool isOdd) {
    Tap(AnswerButton(isOdd));
    world().Frames(3);
  }

  // Whether every part of the rival's hand is drawn in the see-through material.
  bool HandIsSeeThrough() const {
    const engine::GameObject* hand = Round()->RivalHand();
    if (hand == nullptr) return false;
    for (const engine::Renderer* part : hand->GetComponentsInChildren<engine::Renderer>()) {
      if (part->sharedMaterial() != Round()->transparentHandMat) return false;
    }
    return true;
  }
};

}  // namespace oddoreventest
