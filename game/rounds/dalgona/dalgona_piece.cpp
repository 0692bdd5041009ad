/*
 * Carries one candy piece from authoring to its fall. Bake gives it material, collider, body and
 * layer; InitializeDalgonaPiece then records its colour and fills its hit points, which must
 * happen before Act_Hit drains and tints it. Act_Hit only lowers the count: the caller tests
 * IsHPZero and starts the fall through Act_CastAway, or through CastAwayPerformanceRoutine where
 * the piece should shrink away. Neighbours learn of the fall from isExcludeInGame, which
 * IsAllConnectedBreak reads.
 */
#include "game/rounds/dalgona/dalgona_piece.h"

#include <algorithm>

#include "engine/core/ease_over_time.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/curve_manager.h"
#include "game/common/particle_manager.h"
#include "game/common/stage_containers.h"
#include "game/common/static_method.h"
#include "game/rounds/dalgona/dalgona.h"
#include "game/rounds/dalgona/dalgona_parent.h"

namespace marudo {

float DalgonaPiece::StartingHp(DalgonaPartTypeName kind) {
  switch (kind) {
    case DalgonaPartTypeName::Inside:
      return kInsideHp;
    case DalgonaPartTypeName::Outside:
      return kOutsideHp;
    case DalgonaPartTypeName::Line:
      return kLineHp;
  }
  return kOtherHp;
}

void DalgonaPiece::Awake() { layerManager = engine::Ref<LayerManager>(LayerManager::Instance()); }

void DalgonaPiece::InitializeDalgonaPiece(DalgonaParent& parent) {
  dalgonaParent = engine::Ref<DalgonaParent>(&parent);
  if (auto* renderer = GetComponent<engine::MeshRenderer>(); renderer != nullptr && renderer->sharedMaterial()) {
    // The untouched colour is kept because Act_Hit scales from it on each hit; scaling the current
    // colour instead would compound the darkening.
    initialColor = renderer->sharedMaterial()->color();
  }
  hpPerone = StartingHp(dalgonaPartTypeName);
}

void DalgonaPiece::Act_Hit() {
  // There is no floor: the count may end below zero, which IsHPZero accepts. An outline piece
  // starts at 0.01, so one frame of 1/60 s (about 0.0167) empties it.
  hpPerone -= engine::Time::deltaTime();
  // The wear shows: the piece darkens towards kWornShade of its colour as its hit points go.
  const float start = StartingHp(dalgonaPartTypeName);
  // Outline pieces start at exactly kLineHp and are spent almost at once, so they skip the tint.
  if (start <= kLineHp) return;
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    if (auto material = renderer->material()) {
      // An outer piece with 2.5 of its 5 hit points left gives 0.5, and so a shade of 0.6 + 0.4 *
      // 0.5 = 0.8.
      const float left = engine::Mathf::Clamp01(hpPerone / start);
      const float shade = engine::Mathf::Lerp(kWornShade, 1.0f, left);
      material->SetColor(engine::Color(initialColor.r * shade, initialColor.g * shade, initialColor.b * shade, initialColor.a));
    }
  }
}

bool DalgonaPiece::IsAllConnectedBreak() const {
  // An empty reference counts as broken, so a missing neighbour cannot hold an outer piece up.
  return std::all_of(connectedLineDalgonaPieces.begin(), connectedLineDalgonaPieces.end(),
                     [](const engine::Ref<DalgonaPiece>& line) { return !line || line->isExcludeInGame; });
}

void DalgonaPiece::Act_CastAway() {
  if (isExcludeInGame) return;
  // Set before the physics changes, so a repeated call adds no second impulse or collider. Carving
  // relies on this: an outer piece keeps its layer and can be touched again after it has come
  // loose.
  isExcludeInGame = true;
  auto* meshCollider = GetComponent<engine::MeshCollider>();
  // Convex first, dynamic second: physics engines commonly do not support concave triangle meshes
  // on dynamic bodies.
  if (meshCollider != nullptr) meshCollider->SetConvex(true);
  auto* body = GetComponent<engine::Rigidbody>();
  if (body != nullptr) body->SetIsKinematic(false);

  const Dalgona* candy = dalgonaParent ? dalgonaParent->dalgona.get() : nullptr;
  const engine::Vector3 centre = candy != nullptr ? candy->transform().position() : transform().position();
  const engine::Vector3 offset = transform().position() - centre;

  if (dalgonaPartTypeName == DalgonaPartTypeName::Inside) {
    if (StageContainers* containers = StageContainers::Instance()) {
      // Leaves the candy's hierarchy, so a later move of the shape group does not drag the loose
      // bit along.
      if (engine::Transform* env = containers->NotImportantEnv()) transform().SetParent(env, true);
    }
    // The broken bit of the shape drops to the floor: it leaves the candy's layer for one
    // that collides with the ground.
    if (layerManager) gameObject().SetLayer(StaticMethod::ToLayer(layerManager->collidedWithBottomLayer));
    gameObject().AddComponent<engine::BoxCollider>();
    if (body != nullptr) {
      body->AddForce(engine::Vector3::up * kInsideUpImpulse, engine::ForceMode::Impulse);
      body->AddTorque(StaticMethod::RandomVec() * kInsideTorque, engine::ForceMode::Impulse);
    }
  } else if (body != nullptr) {
    engine::Vector3 kick = offset.normalized() * kOutwardImpulse;
    // Replaces whatever height the direction had: an offset of (0.3, 0, 0.4) ends as a kick of
    // (1.8, 1, 2.4).
    kick.y = kUpwardImpulse;
    body->AddForce(kick, engine::ForceMode::Impulse);
  }

  if (StaticMethod::RandomPossibility(kSparkChance)) {
    if (const ParticleManager* particles = ParticleManager::Instance()) {
      if (const ParticlePlan* spark = particles->GetParticle(ParticleTypeName::DalgonaSpark)) {
        spark->ParticleInstantiatePlay(transform().position(), kSparkSeconds);
      }
    }
  }
}

engine::Routine DalgonaPiece::CastAwayPerformanceRoutine(bool afterScaleDown) {
  Act_CastAway();
  if (afterScaleDown) {
    // It vanishes in place: nothing moves it or hits it any more.
    if (auto* collider = GetComponent<engine::Collider>()) engine::DestroyImmediate(collider);
    if (auto* body = GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(body);
    // Started, not awaited: this routine ends a frame later while the shrink goes on by itself.
    StartCoroutine(SetScaleRoutine(engine::Vector3::zero, kScaleDownSeconds));
  }
  co_await engine::NextFrame{};
}

engine::Routine DalgonaPiece::SetScaleRoutine(engine::Vector3 targetScale, float totalTime) {
  const CurveManager* curves = CurveManager::Instance();
  // The start scale is read when this method is called, and the eased value is clamped so that an
  // overshooting curve cannot pass the target.
  return engine::EaseOverTime(totalTime, curves != nullptr ? &curves->easeOutCurv : nullptr,
                              [this, start = transform().localScale(), targetScale](float eased) {
                                transform().SetLocalScale(engine::Vector3::Lerp(start, targetScale, engine::Mathf::Clamp01(eased)));
                              });
}

void DalgonaPiece::Bake(const DalgonaBakeSettings& settings) {
  std::shared_ptr<engine::Material> material;
  switch (dalgonaPartTypeName) {
    case DalgonaPartTypeName::Inside:
      material = settings.mat_dalgonaPiece_Inside;
      break;
    case DalgonaPartTypeName::Outside:
      material = settings.mat_dalgonaPiece_Outside;
      break;
    case DalgonaPartTypeName::Line:
      material = settings.mat_dalgonaPiece_Line;
      break;
  }
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (renderer != nullptr && material) renderer->SetSharedMaterial(material);

  // A collider or body that is already there is kept, so baking twice does not stack components.
  if (GetComponent<engine::MeshCollider>() == nullptr) {
    auto& collider = gameObject().AddComponent<engine::MeshCollider>();
    const auto* filter = GetComponent<engine::MeshFilter>();
    if (filter != nullptr && filter->sharedMesh()) {
      auto shape = std::make_shared<engine::PhysicsMesh>();
      shape->vertices = filter->sharedMesh()->vertices();
      shape->triangles = filter->sharedMesh()->triangles();
      collider.SetSharedMesh(std::move(shape));
    }
  }
  if (GetComponent<engine::Rigidbody>() == nullptr) gameObject().AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  // The needle's casts filter by LayerManager's dalgonaPieceLayerMask, so both masks must name the
  // same layer or the piece cannot be carved.
  gameObject().SetLayer(StaticMethod::ToLayer(settings.dalgonaPieceLayerMask));
}

}  // namespace marudo
