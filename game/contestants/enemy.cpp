/*
 * Prepares a devil for a stage by driving the Human component on the same object. InitializeEnemy
 * first lets a round function of that stage act on the body, then records the devil type, puts the
 * body in animated mode, sets layer and idle clip, and ends in SetProperSkin. SetProperSkin works
 * on its own too, and replaces whatever the slots it dresses held before.
 */
#include "game/contestants/enemy.h"

#include "engine/core/debug.h"
#include "game/common/layer_manager.h"
#include "game/common/static_method.h"
#include "game/contestants/human.h"
#include "game/contestants/participant_round_function.h"
#include "game/contestants/simple_animator.h"

namespace marudo {

Human* Enemy::human() const { return GetComponent<Human>(); }

ParticipantRoundFunction* Enemy::roundFunction() const { return GetComponent<ParticipantRoundFunction>(); }

engine::Collider* Enemy::thisCol() const { return GetComponent<engine::Collider>(); }

void Enemy::InitializeEnemy(EnemyTypeName enemyTypeName, StageName stageName) {
  Human* body = human();
  // Leaves before any change, so nowEnemyType keeps its old value when there is no body.
  if (body == nullptr) {
    engine::Debug::LogError("Enemy: no Human on the devil; the devil template must carry one", this);
    return;
  }
  // Runs before SetProperSkin, so a weapon the function puts on the body lasts only in stages
  // whose weapon slot the switch there leaves alone.
  if (ParticipantRoundFunction* function = roundFunction(); function != nullptr && function->RoundStageName() == stageName) {
    function->SetUpForBody(*body);
  }

  nowEnemyType = enemyTypeName;
  body->SetRagDollMode(false);
  if (LayerManager* layers = LayerManager::Instance()) {
    StaticMethod::SetLayerRecursively(gameObject(), layers->participantLayerMask);
  }
  if (SimpleAnimator* animator = body->simpleAnimator()) {
    animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Marble_Idle, true, 1.0f);
  }
  SetProperSkin(stageName, enemyTypeName == EnemyTypeName::BossDevil);
}

void Enemy::SetProperSkin(StageName stageName, bool isBossDevil) {
  Human* body = human();
  if (body == nullptr) return;
  body->EquipCloth(isBossDevil ? SkinName_Cloth::Devil_Boss : SkinName_Cloth::Devil_Normal);
  body->EquipHead(isBossDevil ? SkinName_Head::DevilHorn : SkinName_Head::None);
  body->EquipTail(isBossDevil ? SkinName_Tail::DevilTail : SkinName_Tail::None);
  body->EquipRightHand(stageName == StageName::OddOrEven ? SkinName_RightHand::DevilHand_Real
                                                         : SkinName_RightHand::DevilHand_Normal);
  body->EquipLeftHand(SkinName_LeftHand::DevilHand_Default);
  // Passing None empties the weapon slot, while the last group makes no call and so keeps the
  // weapon already held.
  switch (stageName) {
    case StageName::Mugungwha:
    case StageName::Dalgona:
    case StageName::OddOrEven:
    case StageName::TugOfWar:
    case StageName::GlassBridge:
      body->EquipWeapon(SkinName_Weapon::None);
      break;
    case StageName::SquidBattle:
      body->EquipWeapon(SkinName_Weapon::BbyongHammer);
      break;
    case StageName::KillAndRun:
    case StageName::SecretWalking:
    case StageName::None:
      // These rounds arm their devils themselves.
      break;
  }
}

}  // namespace marudo
