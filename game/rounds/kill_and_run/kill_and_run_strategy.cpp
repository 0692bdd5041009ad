/*
 * Plays the hunt through touches alone, choosing on screen where to drag and reading the round's
 * state to know when. OnRoundStart must run before PlayFrame, because it draws the pause and
 * resets the headway samples that PlayFrame compares. When there is nothing to steer at, PlayFrame
 * lets go of a held touch, so the following drag opens with a new press.
 */
#include "game/rounds/kill_and_run/kill_and_run_strategy.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/common/round_strategy_catalog.h"
#include "game/contestants/human.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/kill_and_run/kill_and_run_round.h"
#include "game/rounds/kill_and_run/participant_function_kill_and_run.h"

namespace marudo {
namespace {

// Nothing calls this by name: constructing it hands the catalog a factory that makes a strategy
// with the default settings.
const RoundStrategyCatalog::Registration kBotStrategy{StageName::KillAndRun, [] { return std::make_unique<KillAndRunStrategy>(); }};

// Where the drag starts: the middle of the field, clear of the buttons along the bottom.
engine::Vector2 DragOrigin() {
  return {0.5f * static_cast<float>(engine::Screen::width()), 0.5f * static_cast<float>(engine::Screen::height())};
}

engine::Vector2 OnScreen(const engine::Camera& camera, const engine::Vector3& world) {
  const engine::Vector3 point = camera.WorldToScreenPoint(world);
  // Behind the camera the projection mirrors; a person would still turn towards it.
  return point.z >= 0.0f ? engine::Vector2(point.x, point.y) : engine::Vector2(-point.x, -point.y);
}

engine::Vector3 HeadOf(const engine::Component& holder) {
  const Human* body = holder.GetComponent<Human>();
  const engine::Transform* head = body != nullptr ? body->headTr() : nullptr;
  return head != nullptr ? head->position() : holder.transform().position();
}

}  // namespace

// A touch left over from before is released first. The pause is drawn once per round: one starting
// 30 s in and lasting 160 s ends at 190 s, past the round's default 180 s.
void KillAndRunStrategy::OnRoundStart(BotContext& context) {
  if (context.IsPressed()) context.Release();
  roundStart_ = context.Now();
  pauseStart_ = pauseEnd_ = -1.0;
  if (context.Random().value() < settings_.pauseChance) {
    pauseStart_ = roundStart_ + context.Random().Range(settings_.minPauseStartSeconds, settings_.maxPauseStartSeconds);
    pauseEnd_ = pauseStart_ + context.Random().Range(settings_.minPauseSeconds, settings_.maxPauseSeconds);
  }
  progressCheckAt_ = roundStart_ + settings_.stuckSeconds;
  sidestepUntil_ = -1.0;
  // NaN marks that no position has been sampled, so the first headway check just records one and
  // cannot start a sidestep.
  lastX_ = lastZ_ = std::numeric_limits<float>::quiet_NaN();
}

void KillAndRunStrategy::PlayFrame(BotContext& context) {
  StageManager* stages = StageManager::Instance();
  KillAndRunRound* round = stages != nullptr ? stages->GetRound<KillAndRunRound>(StageName::KillAndRun) : nullptr;
  const ParticipantFunction_KillAndRun* player = round != nullptr ? round->PlayerFunction() : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  const double now = context.Now();
  const bool paused = pauseStart_ >= 0.0 && now >= pauseStart_ && now < pauseEnd_;
  // The step test has to stay last: a null round leaves player null, which ends the condition
  // before round is used.
  if (player == nullptr || camera == nullptr || paused || round->nowStepName != StepName_KillAndRunRound::Killing) {
    if (context.IsPressed()) context.Release();
    return;
  }
  // The round reads no input while the hammer swings and restarts the drag from wherever the
  // finger is afterwards: let go and start a fresh drag.
  if (player->nowKillAndRunStatus == KillAndRunStatus::Attack) {
    if (context.IsPressed()) context.Release();
    return;
  }

  const engine::Vector2 playerOnScreen = OnScreen(*camera, HeadOf(*round->nowPlayer));
  engine::Vector2 aim{};
  float nearest = std::numeric_limits<float>::infinity();
  for (const auto& devil : round->nowEnemys) {
    const ParticipantFunction_KillAndRun* function = devil ? devil->GetComponent<ParticipantFunction_KillAndRun>() : nullptr;
    if (function == nullptr || function->IsDead()) continue;
    // Nearness is measured in screen pixels, not world units, since the drag needs a screen
    // direction.
    const engine::Vector2 towards = OnScreen(*camera, HeadOf(*devil)) - playerOnScreen;
    if (towards.magnitude() < nearest) {
      nearest = towards.magnitude();
      aim = towards;
    }
  }
  // Zero means that no live devil was found, or that the nearest one sits exactly on the player on
  // screen; neither gives a direction.
  if (aim.sqrMagnitude() <= 0.0f) {
    if (context.IsPressed()) context.Release();
    return;
  }

  // Headway: a run that stays in place is pressed against a wall; drag sideways for a bit.
  const engine::Vector3 at = round->nowPlayer->transform().position();
  if (now >= progressCheckAt_) {
    const float moved = std::hypot(at.x - lastX_, at.z - lastZ_);
    // A free straight run covers about 6 units in 0.6 s, far above the threshold of 1. A sidestep
    // lasts 0.7 s, so a check falls within it and, if the player is still stuck, renews it with a
    // newly drawn side.
    if (context.IsPressed() && !(moved >= settings_.headwayUnits) && !std::isnan(lastX_)) {
      sidestepUntil_ = now + settings_.sidestepSeconds;
      sidestepSign_ = context.Random().value() < 0.5f ? -1.0f : 1.0f;
    }
    lastX_ = at.x;
    lastZ_ = at.z;
    progressCheckAt_ = now + settings_.stuckSeconds;
  }
  engine::Vector2 direction = aim.normalized();
  // A quarter turn of the aim: (1, 0) becomes (0, 1), or (0, -1) with the negative sign.
  if (now < sidestepUntil_) direction = engine::Vector2(-direction.y, direction.x) * sidestepSign_;

  if (!context.IsPressed()) {
    context.PressAt(DragOrigin());
    // The press gets a frame of its own, because the round takes its drag origin on that frame and
    // steers on later ones.
    return;
  }
  context.MoveTo(DragOrigin() + direction * settings_.dragPixels);
}

}  // namespace marudo
