#pragma once
// The shipped main scene with the red-light stage alone, in the deterministic game test world
// (1/60 s frames, scripted input, physics, recorded ads), plus the reads the round tests make
// of the round's public state.
#include <functional>

#include "content/main_scene.h"
#include "content/rounds/mugungwha/mugungwha_stage.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "game/contestants/participant.h"
#include "game/rounds/mugungwha/mugungwha_round.h"
#include "game/rounds/mugungwha/participant_function_mugungwha.h"
#include "tests/game/support/game_test_world.h"

namespace mugungwhatest {

inline gametest::GameTestOptions MugungwhaOnly() {
  gametest::GameTestOptions options;
  options.build = [](engine::Scene& scene) {
    content::MainSceneOptions stages;
    stages.stages = {{marudo::StageName::Mugungwha, &content::BuildMugungwhaStage}};
    return content::BuildMainScene(scene, stages);
  };
  return options;
}

class MugungwhaGame : public gametest::GameTestWorld {
 public:
  MugungwhaGame() : gametest::GameTestWorld(MugungwhaOnly()) {}

  marudo::MugungwhaRound* MugungwhaRound() const {
    return stages().GetRound<marudo::MugungwhaRound>(marudo::StageName::Mugungwha);
  }
  marudo::Participant& Player() const { return *MugungwhaRound()->nowPlayer; }
  static marudo::ParticipantFunction_Mugungwha& Function(const marudo::Participant& participant) {
    return *participant.GetComponent<marudo::ParticipantFunction_Mugungwha>();
  }
  marudo::ParticipantState PlayerState() const { return Function(Player()).nowParticipantState; }
  marudo::LightTxtProgressStatusName Light() const {
    return MugungwhaRound()->ManualPanel()->lightTxtProgress->nowLightTxtProgressStatus;
  }
  // Degrees between the doll's head and its pose facing the field.
  float HeadOffFacing() const {
    return engine::Quaternion::Angle(MugungwhaRound()->detector->head->localRotation(),
                                     engine::Quaternion::Euler(0.0f, marudo::Detector::kFacingYaw, 0.0f));
  }
  float EndLineZ() const { return MugungwhaRound()->endLine->transform().position().z; }

  // From launch to the first frame of play (the hint shown, the crowd in GamePlaying).
  bool StartPlay() {
    if (!Settle(marudo::SceneName::TapToStart)) return false;
    Tap(kFreeSpot);
    return RunUntil([&] { return MugungwhaRound() != nullptr && PlayerState() == marudo::ParticipantState::GamePlaying; });
  }
  // Frames until the doll starts to turn.
  bool RunUntilRedLight() {
    return RunUntil([&] { return Light() == marudo::LightTxtProgressStatusName::RedLight; }, 600);
  }
  // Frames until the head faces the field, then to the frame the look begins (its first
  // check, then the first sweep step): answers that frame's number.
  int RunUntilLookBegins() {
    RunUntil([&] { return HeadOffFacing() < 0.05f; }, 600);
    RunUntil([&] { return HeadOffFacing() > 0.05f; }, 600);
    return engine::Time::frameCount();
  }

  void Press() { world().script().Press(kFreeSpot); }
  void Release() { world().script().Release(); }
};

}  // namespace mugungwhatest
