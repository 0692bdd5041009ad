#pragma once
// One slot's catalogue of skins. Only the array that matches skinTypeName is filled; the others
// stay empty (the layout follows the designer data, which keeps one record type for all slots).
// A skin's object is a template (a Prefab whose root carries SkinObj); an empty Prefab stands
// for "no object", as the None entries have.
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "game/contestants/skin_names.h"
#include "game/contestants/skin_type_name.h"

namespace marudo {

struct HeadPlan {
  SkinName_Head skinName = SkinName_Head::None;
  engine::Prefab skinObj;
};
struct RightHandPlan {
  SkinName_RightHand skinName = SkinName_RightHand::ParticipantHand_Default;
  engine::Prefab skinObj;
};
struct LeftHandPlan {
  SkinName_LeftHand skinName = SkinName_LeftHand::ParticipantHand_Default;
  engine::Prefab skinObj;
};
struct TailPlan {
  SkinName_Tail skinName = SkinName_Tail::None;
  engine::Prefab skinObj;
};
struct WeaponPlan {
  SkinName_Weapon skinName = SkinName_Weapon::None;
  engine::Prefab skinObj;
};
struct ClothPlan {
  SkinName_Cloth skinName = SkinName_Cloth::None;
  engine::Prefab skinObj;
};

struct SkinPlan {
  SkinTypeName skinTypeName = SkinTypeName::Head;
  std::vector<HeadPlan> headPlans;
  std::vector<RightHandPlan> rightHandPlans;
  std::vector<LeftHandPlan> leftHandPlans;
  std::vector<TailPlan> tailPlans;
  std::vector<WeaponPlan> weaponPlans;
  std::vector<ClothPlan> clothPlans;

  // The template of the first entry with that name; null when there is no entry.
  const engine::Prefab* GetSkinObj(SkinName_Head name) const;
  const engine::Prefab* GetSkinObj(SkinName_RightHand name) const;
  const engine::Prefab* GetSkinObj(SkinName_LeftHand name) const;
  const engine::Prefab* GetSkinObj(SkinName_Tail name) const;
  const engine::Prefab* GetSkinObj(SkinName_Weapon name) const;
  const engine::Prefab* GetSkinObj(SkinName_Cloth name) const;

  // Editor aids.
  std::string titleStr() const { return std::string(ToString(skinTypeName)); }
  bool isSkin_Head() const { return skinTypeName == SkinTypeName::Head; }
  bool isSkin_RightHand() const { return skinTypeName == SkinTypeName::RightHand; }
  bool isSkin_LeftHand() const { return skinTypeName == SkinTypeName::LeftHand; }
  bool isSkin_Tail() const { return skinTypeName == SkinTypeName::Tail; }
  bool isSkin_Weapon() const { return skinTypeName == SkinTypeName::Weapon; }
  bool isSkin_Cloth() const { return skinTypeName == SkinTypeName::Cloth; }
};

}  // namespace marudo
