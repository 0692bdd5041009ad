/*
 * Dresses a body, switches it between animation and rag-doll, and spawns its blood effects. The
 * named Equip methods look a skin up in the SkinManager's plan for the slot and pass the template,
 * or null, to Equip, which empties the slot through DeEquip before it fills it. Worn objects hang
 * under the slot's equipTr and are remembered in its plan so that DeEquip can destroy them; cloth
 * is only a material on skinMesh. The Head slot's anchor also serves center and both bleeding
 * effects, so a body without it gives no blood.
 */
#include "game/contestants/human.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/scratch_lists.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/common/particle_manager.h"
#include "game/common/stage_containers.h"
#include "game/contestants/simple_animator.h"
#include "game/contestants/skin_manager.h"

namespace marudo {

namespace {

// Each slot has its own name enum, hence the template. Without a SkinManager, skin stays null and
// the slot is emptied without a log; a manager that lacks a plan for the slot does the same but
// logs an error.
template <class Name>
void EquipFromCatalogue(Human& human, SkinTypeName slot, Name name) {
  const engine::Prefab* skin = nullptr;
  if (SkinManager* manager = SkinManager::Instance()) {
    if (const SkinPlan* plan = manager->GetSkinPlan(slot)) {
      skin = plan->GetSkinObj(name);
    } else {
      engine::Debug::LogError("Human: the SkinManager has no skin plan for the " + std::string(ToString(slot)) +
                                  " slot; add one to its skinPlans",
                              &human);
    }
  }
  human.Equip(slot, skin);
}

// A null result has two causes: no ParticleManager, which is silent, or a manager without a plan
// for this effect, which is logged. Callers treat both alike and spawn nothing.
const ParticlePlan* FindParticle(ParticleTypeName type, const Human& human) {
  ParticleManager* manager = ParticleManager::Instance();
  const ParticlePlan* plan = manager != nullptr ? manager->GetParticle(type) : nullptr;
  if (manager != nullptr && plan == nullptr) {
    engine::Debug::LogError("Human: the ParticleManager has no plan for effect " +
                                std::to_string(static_cast<int>(type)) + "; add it to its particlePlans",
                            &human);
  }
  return plan;
}

}  // namespace

// Linear search in list order, so of two plans for one slot only the first is found. The pointer
// leads into humanEquipPlans: adding or removing plans can leave it dangling, so don't keep it.
HumanEquipPlan* Human::GetHumanEquipPlan(SkinTypeName slot) {
  for (HumanEquipPlan& plan : humanEquipPlans) {
    if (plan.humanEquipTrName == slot) return &plan;
  }
  return nullptr;
}

const HumanEquipPlan* Human::GetHumanEquipPlan(SkinTypeName slot) const {
  // Casting const away is harmless here because the other overload only searches and writes
  // nothing.
  return const_cast<Human*>(this)->GetHumanEquipPlan(slot);
}

SimpleAnimator* Human::simpleAnimator() const { return GetComponent<SimpleAnimator>(); }

engine::Transform* Human::headTr() const {
  const HumanEquipPlan* plan = GetHumanEquipPlan(SkinTypeName::Head);
  return plan != nullptr ? plan->equipTr.get() : nullptr;
}

engine::Vector3 Human::center() const {
  engine::Vector3 root = transform().position();
  // Without a head anchor the root position itself is the answer. With the root at height 0 and
  // the head at 1.6, the result lies at height 0.8.
  engine::Transform* head = headTr();
  return head != nullptr ? (head->position() + root) * 0.5f : root;
}

// Animator and physics must not both drive the skeleton, so they are switched in opposite senses.
// Velocities are zeroed in both directions, so no speed from an earlier state carries over into
// the next.
void Human::SetRagDollMode(bool b) {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(!b);
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
    body->SetIsKinematic(!b);
    body->SetVelocity(engine::Vector3::zero);
    body->SetAngularVelocity(engine::Vector3::zero);
  }
  for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(b);
}

namespace {
// Every corpse of a round clears its rag-doll, some in the middle of play: the lists are shared
// (borrowed per call, as a destruction may clear another) so that it allocates nothing once warm.
thread_local engine::ScratchLists<engine::Joint*> t_joints;
thread_local engine::ScratchLists<engine::Collider*> t_colliders;
thread_local engine::ScratchLists<engine::Rigidbody*> t_bodies;
}  // namespace

void Human::RemoveRagdoll() {
  // Joints first: a joint outliving its bodies for the rest of the frame would hold nothing.
  {
    // The inner block ends the borrow as soon as the joints are gone, before the colliders are
    // gathered. The list is filled completely before the first destruction, so the search never
    // walks a hierarchy that is changing.
    const auto joints = t_joints.Borrow();
    GetComponentsInChildren<engine::Joint>(true, *joints);
    for (engine::Joint* joint : *joints) engine::DestroyImmediate(joint);
  }
  {
    const auto colliders = t_colliders.Borrow();
    GetComponentsInChildren<engine::Collider>(true, *colliders);
    for (engine::Collider* collider : *colliders) engine::DestroyImmediate(collider);
  }
  const auto bodies = t_bodies.Borrow();
  GetComponentsInChildren<engine::Rigidbody>(true, *bodies);
  for (engine::Rigidbody* body : *bodies) engine::DestroyImmediate(body);
}

void Human::EquipHead(SkinName_Head name) { EquipFromCatalogue(*this, SkinTypeName::Head, name); }
void Human::EquipRightHand(SkinName_RightHand name) { EquipFromCatalogue(*this, SkinTypeName::RightHand, name); }
void Human::EquipLeftHand(SkinName_LeftHand name) { EquipFromCatalogue(*this, SkinTypeName::LeftHand, name); }
void Human::EquipTail(SkinName_Tail name) { EquipFromCatalogue(*this, SkinTypeName::Tail, name); }
void Human::EquipWeapon(SkinName_Weapon name) { EquipFromCatalogue(*this, SkinTypeName::Weapon, name); }
void Human::EquipCloth(SkinName_Cloth name) { EquipFromCatalogue(*this, SkinTypeName::Cloth, name); }

// The old item goes before the new one is checked, so each early return below leaves the slot
// empty rather than in its former state.
void Human::Equip(SkinTypeName slot, const engine::Prefab* skinObj) {
  DeEquip(slot);
  bool given = skinObj != nullptr && static_cast<bool>(*skinObj);

  if (slot == SkinTypeName::Cloth) {
    if (!given) return;
    // Cloth is never instantiated: the template is only read for the shared material of the first
    // renderer found in it. The cloth slot therefore needs no HumanEquipPlan.
    const engine::Renderer* cloth = skinObj->Asset().GetComponentInChildren<engine::Renderer>(true);
    if (cloth == nullptr) {
      engine::Debug::LogError("Human: cloth skin \"" + skinObj->name() +
                                  "\" carries no mesh; give its template a renderer with the cloth material",
                              this);
      return;
    }
    if (skinMesh) skinMesh->SetSharedMaterial(cloth->sharedMaterial());
    return;
  }

  if (!given) return;
  HumanEquipPlan* plan = GetHumanEquipPlan(slot);
  if (plan == nullptr || !plan->equipTr) {
    engine::Debug::LogError("Human: the body has no " + std::string(ToString(slot)) +
                                " attachment point; add a HumanEquipPlan with its equipTr",
                            this);
    return;
  }
  // The copy is created under the anchor, so the offsets set below are local to that anchor and
  // the item follows the skeleton.
  engine::GameObject& worn = skinObj->Instantiate(scene(), plan->equipTr.get());
  SkinObj* placement = worn.GetComponent<SkinObj>();
  if (placement == nullptr) {
    engine::Debug::LogError("Human: skin \"" + skinObj->name() + "\" has no SkinObj on its root; add one", this);
    // The copy already exists at this point and no plan refers to it yet, so it must be destroyed
    // here or it would stay on the body with nothing able to remove it.
    engine::DestroyImmediate(&worn);
    return;
  }
  engine::Transform& t = worn.transform();
  t.SetLocalPosition(placement->localPosOffset);
  t.SetLocalRotation(placement->localRotOffset);
  t.SetLocalScale(placement->scaleOffset);
  // Recorded last, once the item is placed; this reference is how DeEquip and the booster look
  // find the worn object.
  plan->nowEquipedSkinObj = placement;
}

void Human::DeEquip(SkinTypeName slot) {
  if (slot == SkinTypeName::Cloth) {
    // Taking cloth off clears the material of the body mesh; no object is destroyed.
    if (skinMesh) skinMesh->SetSharedMaterial(nullptr);
    return;
  }
  HumanEquipPlan* plan = GetHumanEquipPlan(slot);
  if (plan == nullptr) return;
  // Destroyed at once rather than later, so that Equip can put the next item on the same anchor
  // without both being there. An empty slot passes through unchanged.
  if (SkinObj* worn = plan->nowEquipedSkinObj.get()) engine::DestroyImmediate(&worn->gameObject());
  plan->nowEquipedSkinObj.reset();
}

void Human::DeEquipAllSkin() {
  for (std::size_t i = 0; i < humanEquipPlans.size(); ++i) DeEquip(humanEquipPlans[i].humanEquipTrName);
}

void Human::BleedingHead(const engine::Vector3& direction) {
  const ParticlePlan* plan = FindParticle(ParticleTypeName::Bleeding, *this);
  engine::Transform* head = headTr();
  if (plan == nullptr || head == nullptr) return;
  // The null parent puts the effect at the scene root, so it does not follow the head after it is
  // spawned.
  engine::GameObject* effect = plan->ParticleInstantiatePlay(nullptr, head->position(), engine::Quaternion::LookRotation(direction));
  if (effect != nullptr) engine::Destroy(effect, kBleedingHeadSeconds);
}

void Human::BleedingSpread(const engine::Vector3& direction) {
  const ParticlePlan* plan = FindParticle(ParticleTypeName::BleedingSpread, *this);
  engine::Transform* head = headTr();
  if (plan == nullptr || head == nullptr) return;
  StageContainers* stage = StageContainers::Instance();
  // With no StageContainers the container stays null and the effect is still played, only without
  // a parent.
  engine::Transform* container = stage != nullptr ? stage->NotImportantEnv() : nullptr;
  plan->ParticleInstantiatePlay(container, head->position(), engine::Quaternion::LookRotation(direction));
}

}  // namespace marudo
