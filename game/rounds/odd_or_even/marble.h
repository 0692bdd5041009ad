#pragma once
// Marks one marble object of the marbles stage; the round only shows and hides them.
#include "engine/core/mono_behaviour.h"

namespace marudo {

class Marble : public engine::MonoBehaviour {};

}  // namespace marudo
