#pragma once
// A devil watching over a round. Sits on the root of the devil object next to its Human.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/contestants/component_ref.h"
#include "game/contestants/enemy_type_name.h"
#include "game/flow/stage_name.h"

namespace marudo {

class Human;
class ParticipantFunction_KillAndRun;

class Enemy : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> skinMesh;
  EnemyTypeName nowEnemyType = EnemyTypeName::NormalDevil;
  ComponentRef<ParticipantFunction_KillAndRun> function_KillAndRun;

  Human* human() const;
  engine::Collider* thisCol() const;

  // Set-up for a stage: round function, body physics off, participant layer, a random clip
  // of Marble_Idle, outfit.
  void InitializeEnemy(EnemyTypeName enemyTypeName, StageName stageName);
  void SetProperSkin(StageName stageName, bool isBossDevil);
};

}  // namespace marudo
