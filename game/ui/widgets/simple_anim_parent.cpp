/*
 * Walks a transform tree depth first and hands the same request to each SimpleAnim found: show or
 * hide, start pose, or end pose with bake. The three walks share one shape, acting on the node
 * before its children, and the calls without a transform begin at this object's own.
 */
#include "game/ui/widgets/simple_anim_parent.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/ui/widgets/simple_anim.h"

namespace marudo {

void SimpleAnimParent::Awake() {
  if (engine::Image* image = GetComponent<engine::Image>()) image->raycastTarget = false;
}

void SimpleAnimParent::SetAnimAllChildren(bool b) { SetAnimRecursively(transform(), b); }

void SimpleAnimParent::SetAnimRecursively(bool b) { SetAnimRecursively(transform(), b); }

void SimpleAnimParent::SetAnimRecursively(engine::Transform& t, bool b) {
  if (SimpleAnim* anim = t.gameObject().GetComponent<SimpleAnim>()) anim->SetAnim(b, false);
  // The descent does not depend on the node having a SimpleAnim, so plain grouping objects do not
  // cut off the elements below them.
  for (engine::Transform* child : t.children()) SetAnimRecursively(*child, b);
}

void SimpleAnimParent::SetStartStatusAllChildren() { SetStartStatusRecursively(transform()); }

void SimpleAnimParent::SetStartStatusRecursively(engine::Transform& t) {
  if (SimpleAnim* anim = t.gameObject().GetComponent<SimpleAnim>()) anim->SetStartStatus();
  for (engine::Transform* child : t.children()) SetStartStatusRecursively(*child);
}

void SimpleAnimParent::BakeAllChildren() { BakeRecursively(transform()); }

void SimpleAnimParent::BakeRecursively(engine::Transform& t) {
  if (SimpleAnim* anim = t.gameObject().GetComponent<SimpleAnim>()) anim->SetEndStatusAndBake();
  for (engine::Transform* child : t.children()) BakeRecursively(*child);
}

}  // namespace marudo
