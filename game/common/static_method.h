#pragma once
// Stateless helpers every round uses: vector and colour edits, the one rule for showing and
// hiding screen objects, pointer position and UI hit test, random draws and layers. A
// namespace, so that a layer above can add the helpers that need its types under the same
// name (the contestant selection by round state, game/contestants/participant_selection.h).
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "game/common/enum_table.h"

namespace marudo::StaticMethod {

inline engine::Vector3 ModifiedX(engine::Vector3 v, float n) { return {n, v.y, v.z}; }
inline engine::Vector3 ModifiedY(engine::Vector3 v, float n) { return {v.x, n, v.z}; }
inline engine::Vector3 ModifiedZ(engine::Vector3 v, float n) { return {v.x, v.y, n}; }
inline engine::Vector2 ModifiedX(engine::Vector2 v, float n) { return {n, v.y}; }
inline engine::Vector2 ModifiedY(engine::Vector2 v, float n) { return {v.x, n}; }
inline engine::Color ModifiedAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }

// The game's one way to show or hide a screen or scene object, first rule that applies:
// a VisibilityAnimation that drives its subtree (SimpleAnimParent) animates it, one that
// drives its own object (SimpleAnim) plays its show or hide, an Animator gets its bool
// "Param_On", anything else is switched active or inactive.
void CustomSetActive(engine::GameObject* object, bool b);
inline void CustomSetActive(const engine::Ref<engine::GameObject>& object, bool b) { CustomSetActive(object.get(), b); }

// Last to first; the children go at the end of the frame.
void DestroyAllChildren(engine::Transform* transform);
void DestroyImmediateAllChildren(engine::Transform* transform);

// The first touch's screen position when there is a touch, else the mouse's; z = 0.
engine::Vector3 MousePosition();
// Whether the UI event system's ray cast at the screen point hits any UI element.
bool IsPointerOverUIObject(engine::Vector2 screenPoint);

// Euler angles of three whole degrees in 0…359.
engine::Quaternion RandomQuaternion();
// Each component −1 or 0 (a whole-number draw from −1 inclusive to 1 exclusive).
engine::Vector3 RandomVec();
bool RandomBool();
bool RandomPossibility(float perone);

// Number of values of a game enumeration (its table, beside it).
template <class TEnum>
constexpr int EnumCount() {
  return EnumValueCount<TEnum>();
}

// The highest set bit of the mask; 31 for zero or a negative mask.
int ToLayer(engine::LayerMask mask);
void SetLayerRecursively(engine::GameObject& object, int layer);
inline void SetLayerRecursively(engine::GameObject& object, engine::LayerMask mask) {
  SetLayerRecursively(object, ToLayer(mask));
}

}  // namespace marudo::StaticMethod
