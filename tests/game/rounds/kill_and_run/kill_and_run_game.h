#pragma once
// The shipped main scene with the kill and run stage alone (or a variant of its template), in
// the deterministic game test world, plus the reads and moves the round tests make.
#include <functional>
#include <utility>

#include "content/main_scene.h"
#include "content/rounds/kill_and_run/kill_and_run_stage.h"
#include "engine/core/vector2.h"
#include "engine/physics/physics.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/rounds/kill_and_run/kill_and_run_round.h"
#include "game/rounds/kill_and_run/participant_function_kill_and_run.h"
#include "tests/game/support/game_test_world.h"

namespace killandruntest {

// Changes made to the round on every copy of the template, before it is set up.
using RoundEdit = std::function<void(marudo::KillAndRunRound&)>;

inline gametest::GameTestOptions KillAndRunOnly(RoundEdit edit = {}) {
  gametest::GameTestOptions options;
  options.build = [edit = std::move(edit)](engine::Scene& scene) {
    content::MainSceneOptions stages;
    stages.stages = {{marudo::StageName::KillAndRun, [edit](content::StageContentContext& context) {
                        marudo::StagePlan plan = content::BuildKillAndRunStage(context);
                        if (edit) {
                          plan.stageTemplate = engine::Prefab("Stage_KillAndRun", [edit](engine::GameObject& root) {
                            content::BuildKillAndRunStageTemplate(root);
                            edit(*root.GetComponent<marudo::KillAndRunRound>());
                          });
                        }
                        return plan;
                      }}};
    return content::BuildMainScene(scene, stages);
  };
  return options;
}

class KillAndRunGame : public gametest::GameTestWorld {
 public:
  explicit KillAndRunGame(RoundEdit edit = {}) : gametest::GameTestWorld(KillAndRunOnly(std::move(edit))) {}

  marudo::KillAndRunRound* Round() const { return stages().GetRound<marudo::KillAndRunRound>(marudo::StageName::KillAndRun); }
  marudo::Participant& Player() const { return *Round()->nowPlayer; }
  static marudo::ParticipantFunction_KillAndRun& Function(const engine::Component& holder) {
    return *holder.GetComponent<marudo::ParticipantFunction_KillAndRun>();
  }
  marudo::KillAndRunStatus PlayerStatus() const { return Function(Player()).nowKillAndRunStatus; }
  marudo::Enemy& Devil(std::size_t i) const { return *Round()->nowEnemys.at(i); }
  bool IsDead(std::size_t i) const { return Function(Devil(i)).IsDead(); }

  // From launch to the first frame of the hunt. The start tap lands at kFreeSpot.
  bool StartHunt() {
    if (!Settle(marudo::SceneName::TapToStart)) return false;
    Tap(kFreeSpot);
    return RunUntil([&] { return InScene(marudo::SceneName::InGame_KillAndRun); });
  }

  // Puts every devil but `kept` well away in the far corner, out of any reach test.
  void SendAwayAllBut(std::size_t kept) {
    for (std::size_t i = 0; i < Round()->nowEnemys.size(); ++i) {
      if (i != kept) PlaceDevil(i, {-15.0f + 0.8f * static_cast<float>(i), 0.0f, 15.5f});
    }
  }
  void PlaceDevil(std::size_t i, engine::Vector3 position) {
    Devil(i).transform().SetPosition(position);
    engine::Physics::SyncTransforms();
  }
  // Relative to the player: `ahead` along its facing, `right` to its right, in world units.
  engine::Vector3 NearPlayer(float ahead, float right) const {
    const engine::Transform& body = Player().transform();
    return body.position() + body.forward() * ahead + body.right() * right;
  }

  void Press(engine::Vector2 at = kFreeSpot) { world().script().Press(at); }
  void MoveTo(engine::Vector2 at) { world().script().Move(at); }
  void Release() { world().script().Release(); }
};

}  // namespace killandruntest
