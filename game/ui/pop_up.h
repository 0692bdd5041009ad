#pragma once
// A floating text or picture made by SimplePopUpManager; the template's root carries it.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace marudo {

class PopUp : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Image> Img;
  engine::Ref<engine::Text> txt;
};

}  // namespace marudo
