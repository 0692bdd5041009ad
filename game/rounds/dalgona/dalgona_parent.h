#pragma once
// One of a candy's three groups of pieces (its child objects, in child order).
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "game/rounds/dalgona/dalgona.h"
#include "game/rounds/dalgona/dalgona_bake_settings.h"
#include "game/rounds/dalgona/dalgona_part_type_name.h"

namespace marudo {

class DalgonaPiece;

class DalgonaParent : public engine::MonoBehaviour {
 public:
  // Outer pieces within this distance (world units) of an outline piece's centre are its
  // neighbours.
  static constexpr float kLinkRadius = 0.1f;

  DalgonaPartTypeName dalgonaPartTypeName = DalgonaPartTypeName::Inside;
  std::vector<engine::Ref<DalgonaPiece>> dalgonaPieces;
  engine::Ref<Dalgona> dalgona;

  void InitializeDalgonaParent(Dalgona& owner);
  // Excluded pieces / pieces; 0 for a group without pieces, which therefore never counts as
  // carved nor as broken.
  float ExcludePerone() const;
  bool IsAllPiecesExclude() const;
  // A fresh piece on every child; an outline group also links every outer piece of
  // `outside` within kLinkRadius of each of its pieces. Authoring only.
  void Bake(const DalgonaBakeSettings& settings, const DalgonaParent* outside = nullptr);
  // The outline's half of Bake: the outer pieces of `outside` near each piece of this group.
  void LinkOutline(const DalgonaParent& outside) const;

  // Eased moves of the whole group (the carved shape floating up).
  engine::Routine MoveDalgonaParent(engine::Vector3 targetPosition, float totalTime);
  engine::Routine MoveDalgonaParent(engine::Quaternion targetRotation, float totalTime);
};

}  // namespace marudo
