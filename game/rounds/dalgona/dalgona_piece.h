#pragma once
// One breakable piece of a candy. Hit points are seconds of needle contact; a piece whose
// hit points have run out is cast away (handed to physics) once and never comes back. An
// outer piece knows the outline pieces next to it (filled by baking) and falls by itself once
// all of them are gone.
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "game/common/layer_manager.h"
#include "game/rounds/dalgona/dalgona_bake_settings.h"
#include "game/rounds/dalgona/dalgona_parent.h"
#include "game/rounds/dalgona/dalgona_part_type_name.h"

namespace marudo {

class DalgonaPiece : public engine::MonoBehaviour {
 public:
  static constexpr float kInsideHp = 4.5f;
  static constexpr float kOutsideHp = 5.0f;
  static constexpr float kLineHp = 0.01f;
  static constexpr float kOtherHp = 0.5f;
  // Cast-away kicks (impulses, kg·m/s): a shape piece hops up and tumbles to the floor, the
  // others fly outwards from the candy's centre and up.
  static constexpr float kInsideUpImpulse = 3.0f;
  static constexpr float kInsideTorque = 15.0f;
  static constexpr float kOutwardImpulse = 3.0f;
  static constexpr float kUpwardImpulse = 1.0f;
  static constexpr float kSparkChance = 0.2f;
  static constexpr float kSparkSeconds = 4.0f;
  static constexpr float kScaleDownSeconds = 0.35f;
  // How dark a piece gets as it wears (share of its colour left at zero hit points).
  static constexpr float kWornShade = 0.6f;

  engine::Ref<LayerManager> layerManager;
  DalgonaPartTypeName dalgonaPartTypeName = DalgonaPartTypeName::Inside;
  float hpPerone = 0.0f;
  engine::Ref<DalgonaParent> dalgonaParent;
  std::vector<engine::Ref<DalgonaPiece>> connectedLineDalgonaPieces;
  bool isExcludeInGame = false;
  engine::Color initialColor = engine::Color::white;

  static float StartingHp(DalgonaPartTypeName kind);

  void InitializeDalgonaPiece(DalgonaParent& parent);
  bool IsHPZero() const { return hpPerone <= 0.0f; }
  // Hit points minus this frame's time; the piece darkens as it wears.
  void Act_Hit();
  // Every neighbouring outline piece is excluded (true without neighbours).
  bool IsAllConnectedBreak() const;
  void Act_CastAway();
  engine::Routine CastAwayPerformanceRoutine(bool afterScaleDown);
  engine::Routine SetScaleRoutine(engine::Vector3 targetScale, float totalTime);
  // Material by kind, a mesh collider from the piece's mesh, a kinematic rigid body, the
  // candy-piece layer. Authoring only.
  void Bake(const DalgonaBakeSettings& settings);

 protected:
  void Awake() override;
};

}  // namespace marudo
