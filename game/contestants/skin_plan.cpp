/*
 * Finds a skin's template by scanning the list that belongs to the name's enum type; overload
 * resolution picks the slot, and skinTypeName is not consulted.
 */
#include "game/contestants/skin_plan.h"

namespace marudo {

namespace {

template <class Entries, class Name>
const engine::Prefab* FindSkin(const Entries& entries, Name name) {
  for (const auto& entry : entries) {
    // Points into the plan's own vector, so growing that list can leave it dangling; an entry with
    // an empty Prefab still gives non-null.
    if (entry.skinName == name) return &entry.skinObj;
  }
  return nullptr;
}

}  // namespace

const engine::Prefab* SkinPlan::GetSkinObj(SkinName_Head name) const { return FindSkin(headPlans, name); }
const engine::Prefab* SkinPlan::GetSkinObj(SkinName_RightHand name) const { return FindSkin(rightHandPlans, name); }
const engine::Prefab* SkinPlan::GetSkinObj(SkinName_LeftHand name) const { return FindSkin(leftHandPlans, name); }
const engine::Prefab* SkinPlan::GetSkinObj(SkinName_Tail name) const { return FindSkin(tailPlans, name); }
const engine::Prefab* SkinPlan::GetSkinObj(SkinName_Weapon name) const { return FindSkin(weaponPlans, name); }
const engine::Prefab* SkinPlan::GetSkinObj(SkinName_Cloth name) const { return FindSkin(clothPlans, name); }

}  // namespace marudo
