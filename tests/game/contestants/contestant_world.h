/*
 * Gives a test a working scene from one declaration. The constructor adds physics to the loop and
 * fills the managers' catalogues, after which MakeParticipant and MakeDevil put contestants into
 * the same scene. What they return is a reference to something the scene holds, so it must not be
 * used after the world is gone. Worn and ClothName read back what a contestant has on.
 */
#pragma once
// A scene with what contestants need around them: physics, the skin, animation and effect
// catalogues of the game's content, a stage manager with its throw-away container and the
// layer masks. Contestants are made from the game's own templates.
#include "content/contestants/contestant_templates.h"
#include "content/contestants/human_clips.h"
#include "content/contestants/skin_catalogue.h"
#include "content/effects/particle_effects.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "game/common/layer_manager.h"
#include "game/common/particle_manager.h"
#include "game/contestants/animation_manager.h"
#include "game/contestants/enemy.h"
#include "game/contestants/human.h"
#include "game/contestants/participant.h"
#include "game/contestants/simple_animator.h"
#include "game/contestants/skin_manager.h"
#include "game/flow/stage_manager.h"
#include "tests/support/test_world.h"

namespace contestants_test {

// The layer's number, not a mask; the constructor turns it into one, 1 << 8.
inline constexpr int kParticipantLayer = 8;

class ContestantWorld {
 public:
  // The members below are built before this body runs, so physics can be handed to the loop by
  // address. The catalogues are filled here, before any contestant can be made that would look
  // something up in them.
  ContestantWorld() {
    world.loop().AddSystem(&physics);
    engine::GameObject& managers = world.scene().CreateObject("Managers");
    skins = &managers.AddComponent<marudo::SkinManager>();
    skins->skinPlans = content::ContestantSkinPlans();
    animations = &managers.AddComponent<marudo::AnimationManager>();
    animations->animCategoryPlans = content::ContestantAnimCategoryPlans();
    managers.AddComponent<marudo::ParticleManager>().particlePlans = content::EffectParticlePlans();
    managers.AddComponent<marudo::LayerManager>().participantLayerMask = engine::LayerMask::FromLayer(kParticipantLayer);
    stage = &managers.AddComponent<marudo::StageManager>();
    stage->notImprotantEnv = world.scene().CreateObject("NotImportantEnv").transform();
  }

  // The contestant comes back without a type or a stage; tests that need those call
  // InitializeParticipant themselves. Each call makes a new one.
  marudo::Participant& MakeParticipant() {
    return *content::ParticipantTemplate().Instantiate(world.scene()).GetComponent<marudo::Participant>();
  }
  marudo::Enemy& MakeDevil() { return *content::DevilTemplate().Instantiate(world.scene()).GetComponent<marudo::Enemy>(); }

  // Frames are a sixtieth of a second, so 20 frames are a third of a second.
  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60, .dataDirectory = true}};
  engine::PhysicsWorld physics;
  // Borrowed pointers to components on the Managers object, for tests that read or change the
  // catalogues.
  marudo::SkinManager* skins = nullptr;
  marudo::AnimationManager* animations = nullptr;
  marudo::StageManager* stage = nullptr;
};

// The live copy worn in a slot, or null.
inline engine::GameObject* Worn(const marudo::Human& human, marudo::SkinTypeName slot) {
  // A slot the body has no plan for and a slot with nothing in it both give null.
  const marudo::HumanEquipPlan* plan = human.GetHumanEquipPlan(slot);
  marudo::SkinObj* worn = plan != nullptr ? plan->nowEquipedSkinObj.get() : nullptr;
  return worn != nullptr ? &worn->gameObject() : nullptr;
}

inline std::string ClothName(const marudo::Human& human) {
  auto material = human.skinMesh->sharedMaterial();
  // A bare body has no material, and the placeholder keeps that case readable in a failed
  // comparison.
  return material ? material->name : std::string("<none>");
}

}  // namespace contestants_test
