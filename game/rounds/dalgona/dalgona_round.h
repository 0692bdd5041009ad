#pragma once
// Dalgona: the player picks one of four candy shapes, the camera closes in, and the player
// drags a needle over the candy to break away the thin outline of the shape. At least 95 %
// of the outline gone clears the round; any piece of the shape itself broken fails it. A devil
// stands by: it dances on a clear and strikes with its hammer on a fail. The hot needle
// booster makes the needle wider and harmless to the shape.
//
// The finger moves the needle relative to where both were at the touch-down, 0.001 world
// units per pixel, within a square about the candy. A touch that has left the screen, or any
// finger but the first, neither moves nor carves.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "game/common/round.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/rounds/dalgona/dalgona.h"
#include "game/rounds/dalgona/dalgona_piece.h"
#include "game/rounds/dalgona/dalgona_plan.h"
#include "game/rounds/dalgona/manual_panel_dalgona.h"
#include "game/rounds/dalgona/step_name_dalgona.h"
#include "game/rounds/dalgona/tools_parent.h"

namespace marudo {

class DalgonaRound : public RoundBase {
 public:
  // World units per pixel of finger travel, and the half side of the square the needle keeps to.
  static constexpr float kTravelPerPixel = 0.001f;
  static constexpr float kTravelHalfRange = 0.43f;
  // The needle starts this far along +x from the candy.
  static constexpr float kStartOffsetX = 0.3f;
  // Carving radius (and aim marker size) of the plain and the hot needle.
  static constexpr float kNeedleRadius = 0.02f;
  static constexpr float kHotNeedleRadius = 0.1f;
  // The needle body's pecking: rad/s and world units.
  static constexpr float kBobRate = 50.0f;
  static constexpr float kBobHeight = 0.05f;
  // Tilt per world unit off the candy's centre (degrees), eased a quarter of the way per frame.
  static constexpr float kTiltDegreesPerUnit = 50.0f;
  static constexpr float kTiltEase = 0.25f;
  // After a result the needle backs off towards the player by this much.
  static constexpr float kBackOffZ = 0.6f;

  std::vector<DalgonaPlan> dalgonaPlans;
  engine::Ref<Participant> playerParticipant;
  engine::Ref<Enemy> enemy;
  engine::Ref<engine::Transform> dalgonaSpawnPosTr;
  engine::Ref<engine::Transform> dalgonaFloatingPosTr;
  engine::Prefab toolsParentTemplate;  // its root carries ToolsParent
  // x: the needle's height while carving, y: while lifted (world units).
  engine::Vector2 toolsParentHeightRange{0.0f, 0.3f};
  engine::Color goodColor = engine::Color::white;
  engine::Color notGoodColor = engine::Color::red;

  engine::Ref<ToolsParent> nowToolsParent;
  StepName_Dalgona nowStepName = StepName_Dalgona::SelectUI;
  std::optional<DalgonaPlan> nowDalgonaPlan;
  engine::Ref<Dalgona> nowDalgona;
  engine::Vector3 previousMousePos{};
  engine::Vector3 previousToolsParentPos{};

  float ToolsParentHeightMin() const { return toolsParentHeightRange.x; }
  float ToolsParentHeightMax() const { return toolsParentHeightRange.y; }
  // The hot needle is bought for this stage; read afresh whenever asked.
  bool IsRVboostered() const;

  void InitializeRound() override;
  engine::Routine InGameRoutine() override;

  void WhenSelectedDalgonaBtn(const DalgonaPlan& plan);
  // The first usable plan of that shape, or null.
  const DalgonaPlan* GetDalgonaPlan(DalgonaShapeName shape) const;
  void MakeStepName(StepName_Dalgona stepName);

  void SetNeedleBoostered(bool b);
  void SetHotNeedleGraphic(bool b);
  static float GetDetectRadius(bool largeRadius) { return largeRadius ? kHotNeedleRadius : kNeedleRadius; }
  // Keeps the marker flat and colours it by what lies under the needle.
  void SetProperNeedle(engine::GameObject& aimMarker);

  engine::Routine RoundClearPerformance_Clear();
  engine::Routine RoundClearPerformance_Fail();

  // The stage's tutorial panel, or null.
  ManualPanel_Dalgona* ManualPanel() const;
  // The needle tool of the holder, its aim marker and its body; null before carving.
  ToolInfo* Needle() const;
  engine::GameObject* AimMarker() const;
  engine::GameObject* NeedleBody() const;
  // What is wrong with the stage's candy templates, one line each; empty when all are fit.
  const std::vector<std::string>& dataProblems() const { return dataProblems_; }

 protected:
  void OnDestroy() override;

 private:
  engine::Routine SelectionRoutine(DalgonaPlan plan);
  engine::Routine CarvingRoutine(DalgonaPlan plan);
  // One frame of the carving loop; answers whether the candy reached a result.
  bool CarvingFrame(engine::GameObject& aimMarker);
  void Carve(bool boostered);
  void KeepMarkerFlat(engine::GameObject& aimMarker) const;
  void RecordTouchDown();

  std::vector<std::string> dataProblems_;
  std::vector<DalgonaShapeName> brokenShapes_;
  engine::Ref<ManualPanel_Dalgona> panel_;
};

}  // namespace marudo
