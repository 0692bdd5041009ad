/*
 * Breaks a glass pane into loose physics pieces. Bake fills the fragment list from the hierarchy,
 * InitializeFootHoldBreak dresses the pieces in the pane's material, and one of the two shatter
 * methods then frees a random share and hides the rest. Both shatter methods share isShattered, so
 * whichever runs first wins and the other does nothing.
 */
#include "game/rounds/glass_bridge/foot_hold_break.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "game/common/layer_manager.h"
#include "game/common/static_method.h"
#include "game/rounds/glass_bridge/foot_hold.h"

namespace marudo {
namespace {

// A box collider fitted to the fragment's own mesh; a unit box without one.
void AddFittedBoxCollider(engine::GameObject& fragment) {
  auto& box = fragment.AddComponent<engine::BoxCollider>();
  const engine::MeshFilter* filter = fragment.GetComponent<engine::MeshFilter>();
  if (filter == nullptr || !filter->sharedMesh()) return;
  const engine::Bounds& bounds = filter->sharedMesh()->bounds();
  engine::Vector3 size = bounds.size();
  // A flat shard still needs some thickness to rest on the ground.
  constexpr float kMinSide = 0.01f;
  // Each side is raised on its own: a shard of 0.4 by 0.002 by 0.3 gets a box of 0.4 by 0.01 by
  // 0.3.
  size = {std::max(size.x, kMinSide), std::max(size.y, kMinSide), std::max(size.z, kMinSide)};
  box.SetCenter(bounds.center);
  box.SetSize(size);
}

}  // namespace

void FootHoldBreak::InitializeFootHoldBreak(FootHold& footHold) {
  const std::shared_ptr<engine::Material> glass = footHold.Material();
  const LayerManager* layers = LayerManager::Instance();
  for (const auto& fragment : fragments) {
    if (!fragment) continue;
    if (glass) {
      if (engine::Renderer* renderer = fragment->GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(glass);
    }
    if (layers != nullptr) fragment->SetLayer(StaticMethod::ToLayer(layers->collidedWithBottomLayer));
    AddFittedBoxCollider(*fragment);
  }
}

engine::Vector3 FootHoldBreak::OffsetFromCentre(const engine::GameObject& fragment) const {
  return fragment.transform().position() - transform().position();
}

void FootHoldBreak::Shattered() {
  if (isShattered) return;
  // Set before a piece is touched; a second pass would add another Rigidbody to the kept pieces.
  isShattered = true;
  for (const auto& fragment : fragments) {
    if (!fragment) continue;
    if (!StaticMethod::RandomPossibility(kNormalKeptShare)) {
      fragment->SetActive(false);
      continue;
    }
    fragment->SetActive(true);
    auto& body = fragment->AddComponent<engine::Rigidbody>();
    const engine::Vector3 d = OffsetFromCentre(*fragment).normalized();
    // The direction has unit length, so distance from the centre does not matter here: with
    // direction (0.6, 0, 0.8) and a draw of 4 the impulse is (2.4, 3, 3.2).
    body.AddForce(d * engine::Random::Range(kMinPush, kMaxPush) + engine::Vector3::up * kNormalLift, engine::ForceMode::Impulse);
    body.AddTorque(d * engine::Random::Range(kMinPush, kMaxPush) +
                       engine::Vector3::up * engine::Random::Range(-kNormalMaxSpin, kNormalMaxSpin),
                   engine::ForceMode::Impulse);
  }
}

void FootHoldBreak::ShatteredExpolsive() {
  if (isShattered) return;
  isShattered = true;
  for (const auto& fragment : fragments) {
    if (!fragment) continue;
    if (!StaticMethod::RandomPossibility(kExplosiveKeptShare)) {
      fragment->SetActive(false);
      continue;
    }
    fragment->SetActive(true);
    AddFittedBoxCollider(*fragment);
    auto& body = fragment->AddComponent<engine::Rigidbody>();
    // Left unnormalised, unlike in Shattered, so outer pieces get a harder push: an x offset of
    // 0.5 with a push of 4 gives 2, one of 0.1 gives 0.4. The offset's height is dropped and the
    // lift drawn instead.
    const engine::Vector3 offset = OffsetFromCentre(*fragment);
    const float push = engine::Random::Range(kMinPush, kMaxPush);
    const engine::Vector3 impulse(offset.x * push, engine::Random::Range(kMinExplosiveLift, kMaxExplosiveLift), offset.z * push);
    body.AddForce(impulse, engine::ForceMode::Impulse);
  }
}

void FootHoldBreak::Bake() {
  fragments.clear();
  // Depth first, in hierarchy order.
  std::vector<engine::Transform*> pending(transform().children().rbegin(), transform().children().rend());
  while (!pending.empty()) {
    engine::Transform* node = pending.back();
    pending.pop_back();
    fragments.emplace_back(&node->gameObject());
    const auto& children = node->children();
    // Children go on the stack in reverse, so the first is popped next: A with children A1 and A2,
    // then B, is listed as A, A1, A2, B.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

}  // namespace marudo
