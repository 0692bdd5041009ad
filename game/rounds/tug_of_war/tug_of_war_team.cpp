/*
 * Sets up, animates and throws one team of the rope, whichever kind isPlayerTeam says it is.
 * MemberCount and MemberBody hide which of the two lists is in use, so the animation and fall code
 * runs one loop for both. A member's index decides its role, its rope pose and how hard it is
 * thrown, so the order of the list matters.
 */
#include "game/rounds/tug_of_war/tug_of_war_team.h"

#include "engine/core/mathf.h"
#include "engine/physics/rigidbody.h"
#include "game/contestants/human.h"
#include "game/contestants/simple_animator.h"

namespace marudo {

// The length of the list, empty entries included; MemberBody gives null for those and the loops
// skip them, so the other members keep their index.
int TugOfWarTeam::MemberCount() const {
  return static_cast<int>(isPlayerTeam ? participants.size() : enemies.size());
}

Human* TugOfWarTeam::MemberBody(int i) const {
  if (i < 0 || i >= MemberCount()) return nullptr;
  const std::size_t index = static_cast<std::size_t>(i);
  if (isPlayerTeam) return participants[index] ? participants[index]->human() : nullptr;
  return enemies[index] ? enemies[index]->human() : nullptr;
}

void TugOfWarTeam::InitializeTugOfWarTeam() {
  if (isPlayerTeam) {
    for (std::size_t i = 0; i < participants.size(); ++i) {
      if (Participant* member = participants[i].get()) {
        member->InitializeParticipant(i == 0 ? ParticipantType::Player : ParticipantType::NonPlayer, StageName::TugOfWar);
      }
    }
    return;
  }
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    if (Enemy* member = enemies[i].get()) {
      member->InitializeEnemy(i == 0 ? EnemyTypeName::BossDevil : EnemyTypeName::NormalDevil, StageName::TugOfWar);
    }
  }
}

void TugOfWarTeam::PlayAll(HumanAnimTypeName even, HumanAnimTypeName odd) {
  for (int i = 0; i < MemberCount(); ++i) {
    Human* body = MemberBody(i);
    SimpleAnimator* animator = body != nullptr ? body->simpleAnimator() : nullptr;
    if (animator != nullptr) animator->PlayAnim(AnimCategoryName::Human, i % 2 == 0 ? even : odd, false, 1.0f);
  }
}

void TugOfWarTeam::TugIdle() { PlayAll(HumanAnimTypeName::Tug_Idle_Left, HumanAnimTypeName::Tug_Idle_Right); }

void TugOfWarTeam::TugPull() { PlayAll(HumanAnimTypeName::Tug_Pull_Left, HumanAnimTypeName::Tug_Pull_Right); }

void TugOfWarTeam::Dance() { PlayAll(HumanAnimTypeName::Dance, HumanAnimTypeName::Dance); }

void TugOfWarTeam::RagDoll(bool b) {
  for (int i = 0; i < MemberCount(); ++i) {
    if (Human* body = MemberBody(i)) body->SetRagDollMode(b);
  }
}

void TugOfWarTeam::Drop() {
  const int count = MemberCount();
  const engine::Vector3 along = isPlayerTeam ? engine::Vector3::forward : engine::Vector3::back;
  for (int i = 0; i < count; ++i) {
    Human* body = MemberBody(i);
    if (body == nullptr) continue;
    body->SetRagDollMode(true);
    // A team of one flies like the first of a longer list rather than dividing by zero.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    // In a team of five, member 2 has t = 0.5 and gets 13 along and 12 up; the last one gets 16
    // and 20.
    const engine::Vector3 impulse = along * engine::Mathf::Lerp(kMinAlongImpulse, kMaxAlongImpulse, t) +
                                    engine::Vector3::up * engine::Mathf::Lerp(kMinUpImpulse, kMaxUpImpulse, t);
    // Each rigid body gets the full impulse, so lighter parts fly off faster than heavy ones.
    for (engine::Rigidbody* part : body->GetComponentsInChildren<engine::Rigidbody>(true)) {
      part->AddForce(impulse, engine::ForceMode::Impulse);
    }
  }
}

void TugOfWarTeam::Bake() {
  // Cleared first, so baking twice does not list a member twice. The order found here also settles
  // who is member 0, the player or the boss devil.
  participants.clear();
  enemies.clear();
  for (Participant* participant : GetComponentsInChildren<Participant>(true)) participants.emplace_back(participant);
  for (Enemy* enemy : GetComponentsInChildren<Enemy>(true)) enemies.emplace_back(enemy);
}

}  // namespace marudo
