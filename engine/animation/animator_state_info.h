#pragma once
// What an animator reports about a state it plays.
#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  int fullPathHash = 0;   // of "Base Layer.<name>"
  int shortNameHash = 0;  // of "<name>"
  int tagHash = 0;
  // Completed loops plus the fraction of the current one: 2.5 is half-way through the third
  // pass. Keeps growing past 1 on clips that do not loop.
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds of one pass at the state's current speed
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;

  int nameHash() const { return fullPathHash; }
  // The short name or the layer-qualified one ("Base Layer.Run").
  bool IsName(std::string_view stateName) const {
    constexpr std::string_view kLayer = "Base Layer.";
    if (stateName == name) return true;
    return stateName.size() == kLayer.size() + name.size() && stateName.substr(0, kLayer.size()) == kLayer &&
           stateName.substr(kLayer.size()) == name;
  }
  bool IsTag(std::string_view stateTag) const { return !tag.empty() && stateTag == tag; }
};

struct AnimatorTransitionInfo {
  float normalizedTime = 0.0f;  // 0 at the start of the blend, 1 at its end
  float duration = 0.0f;        // seconds
  bool anyState = false;
};

}  // namespace engine
