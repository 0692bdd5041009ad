#pragma once
// The shipped main scene with the dalgona stage alone, in the deterministic game test world,
// with the steps a test takes to reach the carving and the reads it makes of the round.
#include <algorithm>

#include "content/main_scene.h"
#include "content/rounds/dalgona/dalgona_stage.h"
#include "engine/core/vector2.h"
#include "engine/ui/rect_transform.h"
#include "game/rounds/dalgona/dalgona_round.h"
#include "tests/game/support/game_test_world.h"

namespace dalgonatest {

inline gametest::GameTestOptions DalgonaOnly() {
  gametest::GameTestOptions options;
  options.build = [](engine::Scene& scene) {
    content::MainSceneOptions stages;
    stages.stages = {{marudo::StageName::Dalgona, &content::BuildDalgonaStage}};
    return content::BuildMainScene(scene, stages);
  };
  return options;
}

class DalgonaGame : public gametest::GameTestWorld {
 public:
  DalgonaGame() : gametest::GameTestWorld(DalgonaOnly()) {}

  marudo::DalgonaRound* Round() const { return stages().GetRound<marudo::DalgonaRound>(marudo::StageName::Dalgona); }
  marudo::Dalgona& Candy() const { return *Round()->nowDalgona; }
  const std::vector<engine::Ref<marudo::DalgonaPiece>>& Pieces(marudo::DalgonaPartTypeName kind) const {
    return *Candy().GetDalgonaPieces(kind);
  }

  // From launch to the shape buttons on screen, their pop-in over.
  bool ReachChoice() {
    if (!Settle(marudo::SceneName::TapToStart)) return false;
    Tap(kFreeSpot);
    if (!RunUntil([&] { return Round() != nullptr && Round()->ManualPanel() != nullptr && Round()->ManualPanel()->dalgonaSelectBtns.size() == 4; })) {
      return false;
    }
    world().Frames(40);
    return true;
  }
  // Chooses the shape and runs to the first frame of carving (the aim marker shown).
  bool ReachCarving(marudo::DalgonaShapeName shape = marudo::DalgonaShapeName::Rectangle) {
    if (!ReachChoice()) return false;
    for (const auto& button : Round()->ManualPanel()->dalgonaSelectBtns) {
      if (button->nowDalgonaPlan->dalgonaShapeName == shape) Tap(*button->btn);
    }
    return RunUntil([&] {
      const engine::GameObject* marker = Round()->AimMarker();
      return marker != nullptr && marker->activeInHierarchy();
    });
  }

  // The screen point that puts the needle over `world` for a finger that went down at the
  // round's recorded touch-down.
  engine::Vector2 FingerOver(engine::Vector3 world) const {
    const marudo::DalgonaRound& round = *Round();
    return {round.previousMousePos.x + (world.x - round.previousToolsParentPos.x) / marudo::DalgonaRound::kTravelPerPixel,
            round.previousMousePos.y + (world.z - round.previousToolsParentPos.z) / marudo::DalgonaRound::kTravelPerPixel};
  }
  // A press where the finger has room to reach the whole candy: the screen centre stands for
  // the candy's centre.
  void PressWithRoom() {
    const engine::Vector3 from = Round()->nowToolsParent->transform().position() - Round()->dalgonaSpawnPosTr->position();
    world().script().Press({std::clamp(kCentre.x + from.x / marudo::DalgonaRound::kTravelPerPixel, 1.0f, 620.0f),
                            std::clamp(kCentre.y + from.z / marudo::DalgonaRound::kTravelPerPixel, 1.0f, 1343.0f)});
    world().Frames(2);
  }
  // Holds the needle over the world point until it is there.
  void HoldNeedleOver(engine::Vector3 point, int settleFrames = 90) {
    PressWithRoom();
    world().script().Move(FingerOver(point));
    world().Frames(settleFrames);
  }

  static constexpr engine::Vector2 kCentre{310.0f, 672.0f};
};

}  // namespace dalgonatest
