#pragma once
// A devil watching over a round. Sits on the root of the devil object next to its Human.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/common/stage_name.h"
#include "game/contestants/enemy_type_name.h"

namespace marudo {

class Human;
class ParticipantRoundFunction;

class Enemy : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> skinMesh;
  EnemyTypeName nowEnemyType = EnemyTypeName::NormalDevil;

  Human* human() const;
  // The round's function on this devil, or null.
  ParticipantRoundFunction* roundFunction() const;
  engine::Collider* thisCol() const;

  // Set-up for a stage: the round function when it plays this stage, body physics off, participant layer, a random clip
  // of Marble_Idle, outfit.
  void InitializeEnemy(EnemyTypeName enemyTypeName, StageName stageName);
  void SetProperSkin(StageName stageName, bool isBossDevil);
};

}  // namespace marudo
