#pragma once
// Authoring aid for the 3D score boards: numbers every text below it "x<max>" down to "x<min>",
// one per line.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/text/text_mesh.h"

namespace marudo {

class ScoreTextMaker : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::TextMesh>> textMeshPros;
  int maxNumber = 20;
  int minNumber = 1;

  void SetTmro();
};

}  // namespace marudo
