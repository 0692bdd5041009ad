/*
 * Assembles the contestant and the devil as prefabs. Both builders first call BuildHumanBody for
 * the skeleton, skin and rag-doll, then add their game component and wire it to the objects made
 * on the way; the contestant also gets two marks and an aura as children of its root. The mark
 * meshes and the cloth and eye materials are made on first use and shared by later bodies.
 */
#include "content/contestants/contestant_templates.h"

#include "content/content_meshes.h"
#include "content/contestants/body_materials.h"
#include "content/contestants/human_body.h"
#include "content/contestants/part_mesh_builder.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/contestants/participant_state_displayer.h"

namespace content {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshPrimitives;
using engine::Quaternion;
using engine::Vector3;

// Marks and effects above the contestants cast no shadow.
void AddMarkMesh(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  AddMesh(object, std::move(mesh), std::move(material), false);
}

const std::shared_ptr<engine::Mesh>& PlayerArrowMesh() {
  static const std::shared_ptr<engine::Mesh> mesh =
      MeshPrimitives::ExtrudedPolygon({{-0.12f, 0.16f}, {0.12f, 0.16f}, {0.0f, -0.04f}}, 0.05f);
  return mesh;
}

const std::shared_ptr<engine::Mesh>& ExclamationMesh() {
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    // The bar spans y from -0.02 to 0.22 and the dot from -0.135 to -0.065, which leaves a gap of
    // 0.045 between them. Both go into one mesh, so the mark needs a single object.
    PartMeshBuilder mark;
    mark.Add(*MeshPrimitives::Box({0.07f, 0.24f, 0.05f}), Matrix4x4::TRS({0, 0.1f, 0}, Quaternion::identity, Vector3::one));
    mark.Add(*MeshPrimitives::Box({0.07f, 0.07f, 0.05f}), Matrix4x4::TRS({0, -0.1f, 0}, Quaternion::identity, Vector3::one));
    return mark.Build("Exclamation");
  }();
  return mesh;
}

// Golden sparks rising around the body while the booster lasts.
void BuildBoosterAura(engine::GameObject& aura) {
  auto& system = aura.AddComponent<engine::ParticleSystem>();
  system.main.loop = true;
  system.main.duration = 1.0f;
  system.main.startLifetime = engine::MinMaxCurve(0.6f, 1.0f);
  system.main.startSpeed = engine::MinMaxCurve(0.8f, 1.6f);
  system.main.startSize = engine::MinMaxCurve(0.05f, 0.12f);
  system.main.startColor = engine::MinMaxGradient(Color(1.0f, 0.9f, 0.3f), Color(1.0f, 0.6f, 0.1f));
  // At 30 sparks a second living 0.6 to 1 second, about 24 are in the air at a time.
  system.emission.rateOverTime = 30.0f;
  system.shape.shapeType = engine::ParticleSystemShapeType::Circle;
  system.shape.radius = 0.35f;
  system.shape.rotation = {-90.0f, 0.0f, 0.0f};
  system.sizeOverLifetime.enabled = true;
  // The curve runs from 1 to 0 over a spark's life, so it shrinks away instead of vanishing at
  // full size.
  system.sizeOverLifetime.size = engine::MinMaxCurve(1.0f, engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
  auto material = std::make_shared<engine::Material>("Particles/Standard Unlit");
  material->name = "BoosterAura";
  aura.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(std::move(material));
}

const std::shared_ptr<engine::Material>& DefaultCloth() {
  static const auto material = MakeBodyMaterial("Cloth_Default", Color(0.2f, 0.45f, 0.38f));
  return material;
}

const std::shared_ptr<engine::Material>& DevilEyes() {
  static const auto material = MakeBodyMaterial("DevilEyes", Color(1.0f, 0.15f, 0.1f));
  return material;
}

}  // namespace

void BuildParticipant(engine::GameObject& root) {
  engine::Scene& scene = root.scene();
  BuiltBody body = BuildHumanBody(root, BodyLook{DefaultCloth(), SkinMaterial(), DarkMaterial(), true});
  auto& participant = root.AddComponent<marudo::Participant>();

  engine::GameObject& playerMark = scene.CreateObject("PlayerMark", &root.transform());
  playerMark.transform().SetLocalPosition({0, kPlayerMarkHeight, 0});
  AddMarkMesh(playerMark, PlayerArrowMesh(), MakeUnlitMaterial("PlayerMark", Color(1.0f, 0.85f, 0.1f)));
  playerMark.SetActive(false);
  participant.playerMark = playerMark;

  engine::GameObject& stateMark = scene.CreateObject("StateMark", &root.transform());
  stateMark.transform().SetLocalPosition({0, kStateMarkHeight, 0});
  // Hidden by zero scale and not by SetActive, so the object and its displayer stay active, and
  // growing the scale is enough to show the exclamation mark below it.
  stateMark.transform().SetLocalScale(Vector3::zero);
  auto& displayer = stateMark.AddComponent<marudo::ParticipantStateDisplayer>();
  engine::GameObject& exclamation = scene.CreateObject("Exclamation", &stateMark.transform());
  AddMarkMesh(exclamation, ExclamationMesh(), MakeUnlitMaterial("StateMark", Color(0.95f, 0.1f, 0.1f)));
  participant.participantStateDisplayer = displayer;

  engine::GameObject& aura = scene.CreateObject("BoosterEffect", &root.transform());
  aura.transform().SetLocalPosition({0, 0.05f, 0});
  BuildBoosterAura(aura);
  aura.SetActive(false);
  participant.boosterEffect = aura;

  // The hand's anchor object, not the bone itself. It sits at the bone's origin and is the same
  // object the LeftHand equip plan points to.
  participant.leftHand = body.anchor(marudo::SkinTypeName::LeftHand).gameObject();
}

void BuildDevil(engine::GameObject& root) {
  // The mask takes the head slot that skin has on a contestant, and hair is off so that no cap
  // covers it.
  BuiltBody body = BuildHumanBody(root, BodyLook{DefaultCloth(), MaskMaterial(), DevilEyes(), false});
  auto& enemy = root.AddComponent<marudo::Enemy>();
  enemy.skinMesh = body.skinMesh;
}

// Created on the first call; later calls return the same object, so callers may keep the
// reference.
const engine::Prefab& ParticipantTemplate() {
  static const engine::Prefab prefab("Participant", BuildParticipant);
  return prefab;
}

const engine::Prefab& DevilTemplate() {
  static const engine::Prefab prefab("Devil", BuildDevil);
  return prefab;
}

}  // namespace content
