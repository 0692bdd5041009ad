/*
 * Colours a glass pane, sets its crack flag, shatters it and fits its tap trigger. The colouring
 * and crack calls reach the material through graphic, which BreakFootHold repoints from the whole
 * pane to the broken object. isBroken_ lets that swap happen once.
 */
#include "game/rounds/glass_bridge/foot_hold.h"

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/glass_bridge/foot_hold_break.h"

namespace marudo {

std::shared_ptr<engine::Material> FootHold::Material() const {
  engine::Renderer* renderer = graphic.get();
  return renderer != nullptr ? renderer->material() : nullptr;
}

void FootHold::InitializeFootHold(const engine::Color& color, const engine::Color& darkColor) {
  const std::shared_ptr<engine::Material> material = Material();
  if (!material) {
    engine::Debug::LogError(gameObject().name() + ": FootHold has no graphic to colour; give it the pane's renderer", this);
    return;
  }
  material->SetColor(color);
  material->SetColor(kDarkColorProperty, darkColor);
}

void FootHold::ChangeProperMat() { SetCrack(footHoldRankTypeName == FootHoldRankTypeName::Weak); }

void FootHold::SetCrack(bool b) {
  if (const std::shared_ptr<engine::Material> material = Material()) material->SetInt(kIsCrackProperty, b ? 1 : 0);
}

void FootHold::BreakFootHold(ShatteredType shatteredType) {
  if (isBroken_) return;
  StageManager* stages = StageManager::Instance();
  if (stages == nullptr || !stages->footHoldBreakTemplate) {
    engine::Debug::LogError("FootHold: no StageManager.footHoldBreakTemplate to shatter the pane into; set it in the scene", this);
    return;
  }
  // Set only after the template is known to exist, so a failed attempt leaves the pane whole and
  // still able to break later.
  isBroken_ = true;
  // This switches off the renderer's whole object. It has to be a different object from this one,
  // since the broken copy is parented here and would be hidden with it.
  if (engine::Renderer* pane = graphic.get()) pane->gameObject().SetActive(false);
  engine::GameObject& broken = stages->footHoldBreakTemplate.Instantiate(scene(), &transform());
  broken.transform().SetLocalPosition(engine::Vector3::zero);
  broken.transform().SetLocalRotation(engine::Quaternion::identity);
  FootHoldBreak* footHoldBreak = broken.GetComponent<FootHoldBreak>();
  if (footHoldBreak != nullptr) {
    // The fragments copy the pane's look before it goes.
    footHoldBreak->InitializeFootHoldBreak(*this);
    if (shatteredType == ShatteredType::Explosive) {
      footHoldBreak->ShatteredExpolsive();
    } else {
      footHoldBreak->Shattered();
    }
  } else {
    engine::Debug::LogError("FootHold: the broken-glass template has no FootHoldBreak on its root", this);
  }
  // From here on, colour and crack calls act on the broken object's renderer. If it has none,
  // Material() returns null: SetCrack then does nothing and InitializeFootHold logs an error.
  graphic = engine::Ref<engine::Renderer>(broken.GetComponent<engine::Renderer>());
}

void FootHold::Bake() {
  engine::Renderer* pane = graphic.get();
  if (pane == nullptr) {
    engine::Debug::LogError(gameObject().name() + ": FootHold.Bake needs the pane's renderer in graphic", this);
    return;
  }
  // Reached only with a renderer to measure, so a failed bake keeps the old colliders. They are
  // destroyed immediately so that none stands beside the new trigger.
  for (engine::Collider* old : GetComponents<engine::Collider>()) engine::DestroyImmediate(old);
  // The pane's world box, brought into this object's space (panes are not rotated on a rank).
  const engine::Bounds world = pane->bounds();
  const engine::Vector3 scale = transform().lossyScale();
  const engine::Vector3 centre = transform().InverseTransformPoint(world.center);
  // The transform scales the collider's size again, so the world size is divided by that scale
  // first: a pane 2 units wide at scale 0.5 needs a local size of 4. The scale must not be zero on
  // any axis.
  const engine::Vector3 size(world.size().x / scale.x, world.size().y / scale.y, world.size().z / scale.z);
  auto& trigger = gameObject().AddComponent<engine::BoxCollider>();
  trigger.SetCenter(centre);
  trigger.SetSize(size);
  trigger.SetIsTrigger(true);
  thisCol = engine::Ref<engine::BoxCollider>(&trigger);
}

}  // namespace marudo
