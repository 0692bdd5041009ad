#pragma once
// The body every contestant and devil is built on: a skinned mesh over a skeleton with named
// attachment slots, a rag-doll of rigid bodies and joints inside that skeleton (kinematic and
// collider-less while animated), and the animation player next to the animator.
//
// Dressing reads the scene's SkinManager; bleeding spawns effects of the scene's
// ParticleManager.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/contestants/human_equip_plan.h"
#include "game/contestants/skin_names.h"
#include "game/contestants/skin_type_name.h"

namespace marudo {

class SimpleAnimator;

class Human : public engine::MonoBehaviour {
 public:
  std::vector<HumanEquipPlan> humanEquipPlans;
  engine::Ref<engine::SkinnedMeshRenderer> skinMesh;

  // The first plan of that slot; null when the body has none.
  HumanEquipPlan* GetHumanEquipPlan(SkinTypeName slot);
  const HumanEquipPlan* GetHumanEquipPlan(SkinTypeName slot) const;

  SimpleAnimator* simpleAnimator() const;
  // The Head slot's anchor; null when the body has no head slot.
  engine::Transform* headTr() const;
  // Half-way between the head anchor and the body root, in world space.
  engine::Vector3 center() const;

  // On: the animator stops and the bodies simulate from rest with their colliders on. Off:
  // the animator drives kinematic bodies and every collider of the body (its own included)
  // is off.
  void SetRagDollMode(bool b);
  // Leaves a still corpse: every joint, collider and rigid body of the body goes at once.
  void RemoveRagdoll();

  // Each dresses its slot from the scene's skin catalogue; a name without a catalogue
  // object leaves the slot empty.
  void EquipHead(SkinName_Head name);
  void EquipRightHand(SkinName_RightHand name);
  void EquipLeftHand(SkinName_LeftHand name);
  void EquipTail(SkinName_Tail name);
  void EquipWeapon(SkinName_Weapon name);
  void EquipCloth(SkinName_Cloth name);

  // skinObj is a template whose root carries SkinObj; null (or an empty Prefab) empties the
  // slot. Whatever the slot held before is removed first.
  void Equip(SkinTypeName slot, const engine::Prefab* skinObj);
  void DeEquip(SkinTypeName slot);
  void DeEquipAllSkin();

  // A head wound at the head anchor, looking along direction, at the scene root; it is
  // destroyed after 30 s.
  void BleedingHead(const engine::Vector3& direction);
  // A pool of blood under the stage's throw-away container at the head anchor, looking along
  // direction; it goes when that container is emptied for the next stage.
  void BleedingSpread(const engine::Vector3& direction);

  static constexpr float kBleedingHeadSeconds = 30.0f;
};

}  // namespace marudo
