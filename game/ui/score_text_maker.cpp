/*
 * Collects the text meshes below, inactive ones included, then gives them all the same string; max
 * 3 and min 1 give x3, x2, x1, each ending in a newline.
 */
#include "game/ui/score_text_maker.h"

#include <string>

namespace marudo {

void ScoreTextMaker::SetTmro() {
  textMeshPros.clear();
  for (engine::TextMesh* mesh : GetComponentsInChildren<engine::TextMesh>(true)) textMeshPros.emplace_back(mesh);
  std::string board;
  for (int n = maxNumber; n >= minNumber; --n) board += "x" + std::to_string(n) + "\n";
  for (const engine::Ref<engine::TextMesh>& mesh : textMeshPros) {
    if (engine::TextMesh* live = mesh.get()) live->text = board;
  }
}

}  // namespace marudo
