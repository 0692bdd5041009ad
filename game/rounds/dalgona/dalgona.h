#pragma once
// A candy: the shape to cut out (Inside), the candy around it (Outside) and the outline
// between them (Line), each a group of small pieces. It answers the round's two questions:
// is the outline gone (IsSuccess) and is the shape damaged (IsFail).
//
// A template is baked once when it is authored (Bake); DalgonaProblem says what a template
// still lacks, so that broken data is caught when the stage is assembled rather than in play.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/rounds/dalgona/dalgona_bake_settings.h"
#include "game/rounds/dalgona/dalgona_part_type_name.h"

namespace marudo {

class DalgonaParent;
class DalgonaPiece;

class Dalgona : public engine::MonoBehaviour {
 public:
  // Share of the outline that must be gone.
  static constexpr float kSuccessPerone = 0.95f;

  std::vector<engine::Ref<DalgonaParent>> dalgonaParents;
  std::vector<engine::Ref<DalgonaPiece>> notUsingLineDalgonaPieces;
  engine::Ref<engine::GameObject> InsideParent;
  engine::Ref<engine::GameObject> outsideParent;
  engine::Ref<engine::GameObject> lineParent;

  void InitializeDalgona();
  // Casts away every outer piece whose outline neighbours are all gone.
  void CheckConnectingBreak();
  bool IsSuccess() const;
  bool IsFail() const;
  // Inside, then Outside, then Line pieces.
  std::vector<engine::Ref<DalgonaPiece>> GetAllDalgonaPieces() const;
  DalgonaParent* GetDalgonaParents(DalgonaPartTypeName kind) const;
  const std::vector<engine::Ref<DalgonaPiece>>* GetDalgonaPieces(DalgonaPartTypeName kind) const;
  // Authoring: the three groups in the order Inside, Outside, Line, each baked.
  void Bake(const DalgonaBakeSettings& settings);
  // What baking found that a fresh copy of the same template cannot know by itself: per
  // outer piece (in group order), the child indices of its outline neighbours.
  std::vector<std::vector<int>> BakedOutlineLinks() const;
  // Bake on a fresh copy of a template already baked once, with the links that bake found
  // instead of searching again.
  void Bake(const DalgonaBakeSettings& settings, const std::vector<std::vector<int>>& outlineLinks);

  // Empty when the candy is fit for play; else what is wrong, for the error naming it.
  static std::string DalgonaProblem(const engine::GameObject& candyRoot);
};

// Groups pieces on a template for the designer; the round does not read it.
class DalgonaPieceGroup : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<DalgonaPiece>> dalgonaPieces;
};

}  // namespace marudo
