/*
 * Turns the head with one routine at a time and, during the red light, tests a list of contestants
 * at three moments rather than continuously. DetectingRoutine starts each sweep in the background,
 * waits out its length and then checks again. A contestant caught by CheckAndMakeLoser is only
 * marked Loser here; the round deals with them afterwards.
 */
#include "game/rounds/mugungwha/detector.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/mugungwha/mugungwha_round.h"
#include "game/rounds/mugungwha/participant_function_mugungwha.h"

namespace marudo {

void Detector::InitializeDetector() {
  RotateHead(true, 0.0f);
  if (redLight) redLight->InitializeRedLight();
}

void Detector::RotateHead(bool isDetectingRot, float totalTime) {
  RotateHead(isDetectingRot ? engine::Quaternion::Euler(0.0f, kFacingYaw, 0.0f) : engine::Quaternion::identity,
             totalTime);
}

void Detector::RotateHead(const engine::Quaternion& targetRot, float totalTime) {
  // Without the stop, two routines would write the head's rotation in the same frame.
  StopCoroutine(nowRotateRoutine);
  nowRotateRoutine = StartCoroutine(RotateRoutine(targetRot, totalTime));
}

engine::Routine Detector::RotateRoutine(engine::Quaternion targetRot, float totalTime) {
  if (!head) co_return;
  const engine::Quaternion start = head->localRotation();
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    // A zero totalTime becomes an infinite ratio instead of a division by zero, so the first pass
    // writes the target pose and ends; Lerp has to clamp the ratio for that.
    const float ratio = totalTime > 0.0f ? elapsed / totalTime : engine::Mathf::Infinity;
    if (!head) co_return;
    head->SetLocalRotation(engine::Quaternion::Lerp(start, targetRot, ratio));
    if (ratio > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

engine::Routine Detector::DetectingRoutine(std::vector<engine::Ref<Participant>> checkParticipants) {
  const engine::Ref<MugungwhaRound> round(ParenetMugungwhaRound());
  auto wait = [&round](float seconds) -> engine::Routine {
    if (MugungwhaRound* live = round.get()) return live->WaitForSeconds_IfPlayerIsNotRoundBreakCondition(seconds);
    // The inner lambda captures nothing and takes the seconds as a parameter, so its routine keeps
    // its own copy once the lambda is gone.
    return [](float s) -> engine::Routine { co_await engine::WaitForSeconds{s}; }(seconds);
  };

  CheckAndMakeLoser(checkParticipants);
  RotateHead(engine::Quaternion::Euler(0.0f, kFacingYaw + kSweepYaw, 0.0f), kSweepSeconds);
  co_await wait(kSweepSeconds);

  CheckAndMakeLoser(checkParticipants);
  // When no wait is cut short this goes from 225° to 135°, twice the angle of the first sweep in
  // the same 0.8 s.
  RotateHead(engine::Quaternion::Euler(0.0f, kFacingYaw - kSweepYaw, 0.0f), kSweepSeconds);
  co_await wait(kSweepSeconds);

  CheckAndMakeLoser(checkParticipants);
  co_await engine::NextFrame{};
}

void Detector::CheckAndMakeLoser(const std::vector<engine::Ref<Participant>>& checkParticipants) {
  for (const auto& participant : checkParticipants) {
    if (!participant) continue;
    ParticipantFunction_Mugungwha* function = participant->GetComponent<ParticipantFunction_Mugungwha>();
    if (function == nullptr) continue;
    // Only the run input counts: a contestant still sliding to a halt after letting go is safe.
    if (function->isMoving && function->nowParticipantState == ParticipantState::GamePlaying) {
      function->MakeParticipantState(ParticipantState::Loser);
    }
  }
}

MugungwhaRound* Detector::ParenetMugungwhaRound() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetRound<MugungwhaRound>(StageName::Mugungwha) : nullptr;
}

}  // namespace marudo
