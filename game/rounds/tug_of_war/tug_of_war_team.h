#pragma once
// One side of the rope: the player's contestants or the devils, each member holding the rope
// on its own side of it (even members with the rope past their left, odd ones past their
// right). Sits on the team object, which the rope's centre carries along.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/contestants/enemy.h"
#include "game/contestants/human_anim_type_name.h"
#include "game/contestants/participant.h"

namespace marudo {

class Human;

class TugOfWarTeam : public engine::MonoBehaviour {
 public:
  // The fall's impulse per rigid body of a member, from the first member (t = 0) to the last
  // (t = 1): along the rope (backwards for the devils, forwards for the player's team) and up.
  static constexpr float kMinAlongImpulse = 10.0f;
  static constexpr float kMaxAlongImpulse = 16.0f;
  static constexpr float kMinUpImpulse = 4.0f;
  static constexpr float kMaxUpImpulse = 20.0f;

  bool isPlayerTeam = false;
  // The player's team uses participants, the devils' team enemies.
  std::vector<engine::Ref<Participant>> participants;
  std::vector<engine::Ref<Enemy>> enemies;

  // Member 0 is the player (the boss devil), the rest non-players (normal devils), all dressed
  // for the tug-of-war stage.
  void InitializeTugOfWarTeam();
  void TugIdle();
  void TugPull();
  void Dance();
  // Rag-doll on and flung off the platform; members further down the list fly further and
  // higher.
  void Drop();
  void RagDoll(bool b);
  // Authoring: fills participants and enemies with every Participant and Enemy below the team.
  void Bake();

  // Members in use (participants or enemies by isPlayerTeam), live ones only.
  int MemberCount() const;
  // Member i's body, or null.
  Human* MemberBody(int i) const;

 private:
  void PlayAll(HumanAnimTypeName even, HumanAnimTypeName odd);
};

}  // namespace marudo
