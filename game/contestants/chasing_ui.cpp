/*
 * Keeps an arrow over a target's head on screen. InitializeChasingUi has to supply the chaser and
 * target before StartChaseTarget(true) starts a coroutine, which calls Place once a frame until
 * the target is gone or dead.
 */
#include "game/contestants/chasing_ui.h"

#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/common/static_method.h"
#include "game/contestants/human.h"
#include "game/contestants/participant_round_function.h"

namespace marudo {

namespace {

// A target without a round function counts as alive.
bool TargetIsDead(const Enemy& target) {
  const ParticipantRoundFunction* function = target.roundFunction();
  return function != nullptr && function->IsDead();
}

engine::Transform* HeadOf(const engine::Component& contestant) {
  Human* body = contestant.GetComponent<Human>();
  return body != nullptr ? body->headTr() : nullptr;
}

}  // namespace

void ChasingUi::InitializeChasingUi(Participant& chaser, Enemy& target) {
  nowChaser = chaser;
  nowTarget = target;
  ShowChasingUI(false);
}

void ChasingUi::StartChaseTarget(bool b) {
  ShowChasingUI(b);
  // Stopping the old routine first keeps a repeated start from leaving two running on one arrow.
  StopCoroutine(nowChasingRoutine);
  nowChasingRoutine = {};
  if (b) nowChasingRoutine = StartCoroutine(ChasingRoutine());
}

void ChasingUi::ShowChasingUI(bool b) {
  if (icon) StaticMethod::CustomSetActive(&icon->gameObject(), b);
}

engine::Routine ChasingUi::ChasingRoutine() {
  while (Place()) co_await engine::NextFrame{};
}

bool ChasingUi::Place() {
  Enemy* target = nowTarget.get();
  if (target == nullptr || TargetIsDead(*target)) {
    ShowChasingUI(false);
    return false;
  }
  engine::Camera* camera = engine::Camera::main();
  engine::Transform* targetHead = HeadOf(*target);
  // A missing camera or head only skips this frame; returning true keeps the routine trying.
  if (camera == nullptr || targetHead == nullptr) return true;

  engine::Vector3 targetOnScreen = camera->WorldToScreenPoint(targetHead->position());
  engine::Vector3 pinned{engine::Mathf::Clamp(targetOnScreen.x, 0.0f, static_cast<float>(engine::Screen::width())),
                         engine::Mathf::Clamp(targetOnScreen.y, 0.0f, static_cast<float>(engine::Screen::height())),
                         0.0f};
  transform().SetPosition(pinned);

  Participant* chaser = nowChaser.get();
  engine::Transform* chaserHead = chaser != nullptr ? HeadOf(*chaser) : nullptr;
  // Without a chaser's head the arrow still moves, but keeps its last rotation.
  if (chaserHead == nullptr) return true;
  engine::Vector3 chaserOnScreen = camera->WorldToScreenPoint(chaserHead->position());
  // Uses the unclamped target point, so the direction stays true at the edge: on a screen 1000
  // wide, a target at x 1200 is pinned at 1000, yet from a chaser at 500 the line's x is 700.
  engine::Vector3 line{targetOnScreen.x - chaserOnScreen.x, targetOnScreen.y - chaserOnScreen.y, 0.0f};
  // Coinciding points give no direction, so the rotation is left alone.
  if (line.sqrMagnitude() > 0.0f) transform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3::back, line));
  return true;
}

}  // namespace marudo
