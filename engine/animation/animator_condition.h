#pragma once
// One test a transition makes on a parameter. If and IfNot read bools and triggers; Greater and
// Less compare floats and ints with the threshold; Equals and NotEqual compare ints with it.
// Numbers as the original engine stores them.
#include <string>

namespace engine {

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

}  // namespace engine
