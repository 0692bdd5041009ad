#pragma once
// Builds the body shared by contestants and devils on a prefab root: the skeleton, one skinned
// mesh of rigid parts over it, the attachment points of every slot, a rag-doll of eleven
// jointed bodies (kinematic, colliders off, until the rag-doll switch), the root's trigger
// capsule, and Human, Animator and SimpleAnimator on the root.
#include <array>
#include <memory>

#include "content/contestants/body_bones.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/contestants/human.h"
#include "game/contestants/skin_type_name.h"

namespace content {

// Material slots of the body mesh. Slot 0 is the cloth, which dressing replaces.
enum class BodySlot { Cloth = 0, Head = 1, Shoes = 2, Eyes = 3 };
inline constexpr int kBodySlotCount = 4;

struct BodyLook {
  std::shared_ptr<engine::Material> cloth;  // worn until the first EquipCloth
  std::shared_ptr<engine::Material> head;   // bare skin, or the devils' mask
  std::shared_ptr<engine::Material> eyes;
  bool hair = true;  // a dark cap over the crown and forehead, drawn with the shoes' material
};

struct BuiltBody {
  marudo::Human* human = nullptr;
  engine::SkinnedMeshRenderer* skinMesh = nullptr;
  std::array<engine::Transform*, kBoneCount> bones{};
  // By SkinTypeName number; the cloth slot's is the body mesh object.
  std::array<engine::Transform*, marudo::EnumValueCount<marudo::SkinTypeName>()> anchors{};

  engine::Transform& bone(Bone b) const { return *bones[static_cast<int>(b)]; }
  engine::Transform& anchor(marudo::SkinTypeName slot) const { return *anchors[static_cast<int>(slot)]; }
};

// Rest height of the head anchor (the head's centre) above the root, metres at scale 1.
inline constexpr float kHeadAnchorHeight = 1.19f;

BuiltBody BuildHumanBody(engine::GameObject& root, const BodyLook& look);

}  // namespace content
