#pragma once
// Marks an answer button of the marbles panel with the answer it gives, so that the panel's
// set-up can tell whether both answers are on screen.
#include "engine/core/mono_behaviour.h"

namespace marudo {

class OddOrEvenBtn : public engine::MonoBehaviour {
 public:
  bool isOdd = true;
};

}  // namespace marudo
