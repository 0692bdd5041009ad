#pragma once
// Stateless helpers every round uses: vector and colour edits, the one rule for showing and
// hiding screen objects, pointer position and UI hit test, contestant selection, random draws
// and layers.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "game/contestants/participant.h"
#include "game/contestants/participant_state.h"

namespace marudo {

class ParticipantFunction_Mugungwha;

class StaticMethod {
 public:
  static engine::Vector3 ModifiedX(engine::Vector3 v, float n) { return {n, v.y, v.z}; }
  static engine::Vector3 ModifiedY(engine::Vector3 v, float n) { return {v.x, n, v.z}; }
  static engine::Vector3 ModifiedZ(engine::Vector3 v, float n) { return {v.x, v.y, n}; }
  static engine::Vector2 ModifiedX(engine::Vector2 v, float n) { return {n, v.y}; }
  static engine::Vector2 ModifiedY(engine::Vector2 v, float n) { return {v.x, n}; }
  static engine::Color ModifiedAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }

  // The game's one way to show or hide a screen or scene object, first rule that applies:
  // a SimpleAnimParent animates its whole subtree, a SimpleAnim plays its show or hide, an
  // Animator gets its bool "Param_On", anything else is switched active or inactive.
  static void CustomSetActive(engine::GameObject* object, bool b);
  static void CustomSetActive(const engine::Ref<engine::GameObject>& object, bool b) { CustomSetActive(object.get(), b); }

  // Last to first; the children go at the end of the frame.
  static void DestroyAllChildren(engine::Transform* transform);
  static void DestroyImmediateAllChildren(engine::Transform* transform);

  // The first touch's screen position when there is a touch, else the mouse's; z = 0.
  static engine::Vector3 MousePosition();
  // Whether the UI event system's ray cast at the screen point hits any UI element.
  static bool IsPointerOverUIObject(engine::Vector2 screenPoint);

  // Contestants whose red-light state (the round function's nowParticipantState) is, or for
  // the Exclude form is not, the state, in list order; one without that function is in
  // neither. A template so that it compiles where the red-light round's function is known.
  template <class TFunction = ParticipantFunction_Mugungwha>
  static std::vector<engine::Ref<Participant>> GetParticipants(const std::vector<engine::Ref<Participant>>& participants,
                                                               ParticipantState state) {
    return SelectByState<TFunction>(participants, state, true);
  }
  template <class TFunction = ParticipantFunction_Mugungwha>
  static std::vector<engine::Ref<Participant>> GetParticipantsExclude(
      const std::vector<engine::Ref<Participant>>& participants, ParticipantState state) {
    return SelectByState<TFunction>(participants, state, false);
  }

  // Euler angles of three whole degrees in 0…359.
  static engine::Quaternion RandomQuaternion();
  // Each component −1 or 0 (a whole-number draw from −1 inclusive to 1 exclusive).
  static engine::Vector3 RandomVec();
  static bool RandomBool();
  static bool RandomPossibility(float perone);

  // Number of values of a game enumeration (each declares EnumValueCount beside itself).
  template <class TEnum>
  static constexpr int EnumCount() {
    return EnumValueCount(TEnum{});
  }

  // The highest set bit of the mask; 31 for zero or a negative mask.
  static int ToLayer(engine::LayerMask mask);
  static void SetLayerRecursively(engine::GameObject& object, int layer);
  static void SetLayerRecursively(engine::GameObject& object, engine::LayerMask mask) {
    SetLayerRecursively(object, ToLayer(mask));
  }

 private:
  template <class TFunction>
  static std::vector<engine::Ref<Participant>> SelectByState(const std::vector<engine::Ref<Participant>>& participants,
                                                             ParticipantState state, bool equal) {
    std::vector<engine::Ref<Participant>> selected;
    for (const auto& participant : participants) {
      if (!participant) continue;
      const auto* function = participant->function_Mugungwha.template get<TFunction>();
      if (function == nullptr) continue;
      if ((function->nowParticipantState == state) == equal) selected.push_back(participant);
    }
    return selected;
  }
};

}  // namespace marudo
