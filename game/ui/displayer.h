#pragma once
// A mesh that shows a picture in the world. The picture is baked into its material by the
// designer, so SetImg has nothing to do at run time; it stays for the data that calls it.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

namespace marudo {

class Displayer : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::MeshRenderer> meshRend;

  void SetImg() {}
};

}  // namespace marudo
