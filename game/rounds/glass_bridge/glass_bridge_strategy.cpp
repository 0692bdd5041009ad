/*
 * Plays the glass bridge for the bot by tapping panes on screen. OnRoundStart clears the memory of
 * the last rank; PlayFrame then finds the rank to cross, settles on a pane, waits out a delay and
 * taps one of the points from ScreenPointsOf. It acts only while the round awaits a choice, so a
 * tap that chooses a pane stops it until the next rank.
 */
#include "game/rounds/glass_bridge/glass_bridge_strategy.h"

#include <memory>

#include "engine/render/camera.h"
#include "game/common/round_strategy_catalog.h"
#include "game/common/static_method.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/glass_bridge/glass_bridge_round.h"

namespace marudo {
namespace {

const RoundStrategyCatalog::Registration kBotStrategy{StageName::GlassBridge, [] { return std::make_unique<GlassBridgeStrategy>(); }};

bool GlowsWithHint(const FootHold& footHold) {
  const auto material = footHold.Material();
  return material && material->GetInt(FootHold::kSeeTheGlassProperty) != 0;
}

}  // namespace

std::vector<engine::Vector2> GlassBridgeStrategy::ScreenPointsOf(const FootHold& footHold) {
  std::vector<engine::Vector2> points;
  const engine::Camera* camera = engine::Camera::main();
  const engine::Renderer* pane = footHold.graphic.get();
  if (camera == nullptr || pane == nullptr) return points;
  const engine::Bounds bounds = pane->bounds();
  // The centre, then halfway to each corner of the pane's top, for when the centre is covered.
  const engine::Vector3 top = bounds.center + engine::Vector3(0.0f, bounds.extents.y, 0.0f);
  // Half the extents: a pane with extents 1.0 and 0.8 is tried at its centre and at 0.5 and 0.4
  // either way.
  const float x = bounds.extents.x * 0.5f;
  const float z = bounds.extents.z * 0.5f;
  for (const engine::Vector3& offset : {engine::Vector3::zero, engine::Vector3(x, 0.0f, z), engine::Vector3(-x, 0.0f, z),
                                        engine::Vector3(x, 0.0f, -z), engine::Vector3(-x, 0.0f, -z)}) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(top + offset);
    // A depth of zero or less is not in front of the camera, so x and y are no use.
    if (screen.z <= 0.0f) continue;
    const engine::Vector2 point(screen.x, screen.y);
    if (!StaticMethod::IsPointerOverUIObject(point)) points.push_back(point);
  }
  return points;
}

void GlassBridgeStrategy::OnRoundStart(BotContext& context) {
  // The bridge numbers its ranks from 0, so -1 matches none and the next rank gets a fresh draw.
  rankNumber_ = -1;
  taps_ = 0;
  if (context.IsPressed()) context.Release();
}

void GlassBridgeStrategy::PlayFrame(BotContext& context) {
  StageManager* stages = StageManager::Instance();
  GlassBridgeRound* round = stages != nullptr ? stages->GetRound<GlassBridgeRound>(StageName::GlassBridge) : nullptr;
  if (round == nullptr || round->nowStepName != StepName_GlassBridge::AwaitSelectFootHold || !round->footHoldRankParent) return;
  const FootHoldRank* rank = round->footHoldRankParent->GetNextFootHoldRank();
  if (rank == nullptr || rank->footHolds.empty()) return;

  const int count = static_cast<int>(rank->footHolds.size());
  if (rank->rankNumber != rankNumber_) {
    rankNumber_ = rank->rankNumber;
    taps_ = 0;
    tapAt_ = context.Now() + context.Random().Range(settings_.minThinkSeconds, settings_.maxThinkSeconds);
    choiceIndex_ = context.Random().Range(0, count);
  }
  // The glow may come on while the bot thinks: it is looked at again before every tap.
  for (int i = 0; i < count; ++i) {
    const FootHold* footHold = rank->footHolds[static_cast<std::size_t>(i)].get();
    if (footHold != nullptr && GlowsWithHint(*footHold)) choiceIndex_ = i;
  }
  if (context.Now() < tapAt_) return;

  const FootHold* choice = rank->footHolds[static_cast<std::size_t>(choiceIndex_ % count)].get();
  if (choice == nullptr) return;
  const std::vector<engine::Vector2> points = ScreenPointsOf(*choice);
  // Leaves tapAt_ alone, so the points are worked out again next frame.
  if (points.empty()) return;
  // Retries walk the list and wrap round: with five points, the sixth tap is at the first again.
  context.TapAt(points[static_cast<std::size_t>(taps_) % points.size()]);
  ++taps_;
  // Matters only if the tap chose nothing: with the default settings, a rank met at 10.0 with a
  // draw of 0.7 is tapped at 10.7, then at 11.5.
  tapAt_ = context.Now() + settings_.retrySeconds;
}

}  // namespace marudo
