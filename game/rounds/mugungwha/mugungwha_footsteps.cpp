/*
 * Measures how far the body moves each frame and plays a footstep for each stride it covers while
 * in play with a run force above zero.
 */
#include "game/rounds/mugungwha/mugungwha_footsteps.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "game/common/game_sounds.h"
#include "game/rounds/mugungwha/participant_function_mugungwha.h"

namespace marudo {

void MugungwhaFootsteps::Start() { last_ = transform().position(); }

void MugungwhaFootsteps::Update() {
  const engine::Vector3 now = transform().position();
  const engine::Vector3 moved = now - last_;
  last_ = now;
  const ParticipantFunction_Mugungwha* run = GetComponent<ParticipantFunction_Mugungwha>();
  if (run == nullptr || run->nowParticipantState != ParticipantState::GamePlaying || run->nowAcceleratingForce <= 0.0f) {
    covered = 0.0f;
    return;
  }
  covered += engine::Vector3(moved.x, 0.0f, moved.z).magnitude();
  if (covered < kStride) return;
  // The remainder carries over: 2.5 units covered plays one step and leaves 0.1 toward the next.
  covered -= kStride;
  GameSounds::Play(GameSoundName::Footstep, std::clamp(run->nowAcceleratingForce, 0.3f, 1.0f));
}

}  // namespace marudo
