#pragma once
// One attachment slot of a body: where in the skeleton worn objects go and what is worn there.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/contestants/skin_obj.h"
#include "game/contestants/skin_type_name.h"

namespace marudo {

struct HumanEquipPlan {
  SkinTypeName humanEquipTrName = SkinTypeName::Head;
  engine::Ref<engine::Transform> equipTr;
  // The live copy worn in this slot. The cloth slot never holds one: cloth is the body
  // mesh's material.
  engine::Ref<SkinObj> nowEquipedSkinObj;

  std::string titleStr() const { return std::string(ToString(humanEquipTrName)); }
  bool isCloth() const { return humanEquipTrName == SkinTypeName::Cloth; }
};

}  // namespace marudo
