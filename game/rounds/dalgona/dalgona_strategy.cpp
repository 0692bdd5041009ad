#include "game/rounds/dalgona/dalgona_strategy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/common/round_strategy_catalog.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/dalgona/dalgona_round.h"

namespace marudo {
namespace {

const RoundStrategyCatalog::Registration kBotStrategy{StageName::Dalgona, [] { return std::make_unique<DalgonaStrategy>(); }};

// Pixels kept clear of the screen's edges when choosing where to press.
constexpr float kEdgeMargin = 4.0f;
// The aimed point counts as arrived within this distance (world units).
constexpr float kArrived = 0.004f;

engine::Vector2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

bool Inside(engine::Vector2 point) {
  const engine::Vector2 size = ScreenSize();
  return point.x >= kEdgeMargin && point.y >= kEdgeMargin && point.x <= size.x - kEdgeMargin && point.y <= size.y - kEdgeMargin;
}

}  // namespace

void DalgonaStrategy::OnRoundStart(BotContext& context) {
  selectSeenAt_ = -1.0;
  carvingSince_ = -1.0;
  lastFrameAt_ = -1.0;
  aim_.reset();
  slipPoint_.reset();
  pressedAt_.reset();
  slips_ = context.Random().value() < settings_.slipChance;
  slipAt_ = context.Random().Range(settings_.minSlipSeconds, settings_.maxSlipSeconds);
  if (context.IsPressed()) context.Release();
}

void DalgonaStrategy::PlayFrame(BotContext& context) {
  StageManager* stages = StageManager::Instance();
  DalgonaRound* round = stages != nullptr ? stages->GetRound<DalgonaRound>(StageName::Dalgona) : nullptr;
  if (round == nullptr) return;
  if (round->nowStepName == StepName_Dalgona::SelectUI) {
    ChooseShape(context, *round);
    return;
  }
  const engine::GameObject* marker = round->AimMarker();
  const bool carving = round->nowStepName == StepName_Dalgona::DalgonaCarving && round->nowDalgona && marker != nullptr &&
                       marker->activeInHierarchy();
  if (!carving) {
    if (context.IsPressed()) context.Release();
    return;
  }
  Trace(context, *round);
}

void DalgonaStrategy::ChooseShape(BotContext& context, DalgonaRound& round) {
  const ManualPanel_Dalgona* panel = round.ManualPanel();
  if (panel == nullptr || panel->dalgonaSelectBtns.empty()) return;
  if (selectSeenAt_ < 0.0) selectSeenAt_ = context.Now();
  if (context.Now() - selectSeenAt_ < settings_.lookSeconds) return;
  std::vector<engine::Vector2> centres;
  for (const auto& button : panel->dalgonaSelectBtns) {
    if (!button || !button->btn || !button->gameObject().activeInHierarchy()) continue;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&button->transform());
    if (rect == nullptr) continue;
    const engine::Rect screen = rect->GetScreenRect();
    centres.emplace_back(screen.center().x, screen.center().y);
  }
  if (centres.empty()) return;
  context.TapAt(centres[static_cast<std::size_t>(context.Random().Range(0, static_cast<int>(centres.size())))]);
  // Once is enough; the flow moves on when the tap lands.
  selectSeenAt_ = context.Now() + 1.0e6;
}

engine::Vector3 DalgonaStrategy::NextAim(BotContext& context, const DalgonaRound& round) {
  const engine::Vector3 needle = round.Needle() != nullptr ? round.Needle()->transform().position() : engine::Vector3::zero;
  if (!aim_) aim_ = needle;
  const double now = context.Now();
  const float dt = lastFrameAt_ < 0.0 ? 0.0f : static_cast<float>(now - lastFrameAt_);
  lastFrameAt_ = now;

  std::optional<engine::Vector3> goal;
  if (slips_ && now - carvingSince_ >= slipAt_) {
    // The slip: the nearest piece of the shape itself, and the hand stays on it.
    if (!slipPoint_) {
      float best = std::numeric_limits<float>::max();
      if (const auto* inside = round.nowDalgona->GetDalgonaPieces(DalgonaPartTypeName::Inside)) {
        for (const auto& piece : *inside) {
          if (!piece || piece->isExcludeInGame) continue;
          const float distance = (piece->transform().position() - *aim_).sqrMagnitude();
          if (distance < best) {
            best = distance;
            slipPoint_ = piece->transform().position();
          }
        }
      }
    }
    goal = slipPoint_;
  }
  if (!goal) {
    // The nearest outline piece still in place, seen from where the hand aims now.
    float best = std::numeric_limits<float>::max();
    if (const auto* lines = round.nowDalgona->GetDalgonaPieces(DalgonaPartTypeName::Line)) {
      for (const auto& piece : *lines) {
        if (!piece || piece->isExcludeInGame) continue;
        const float distance = (piece->transform().position() - *aim_).sqrMagnitude();
        if (distance < best) {
          best = distance;
          goal = piece->transform().position();
        }
      }
    }
  }
  if (!goal) return *aim_;
  engine::Vector3 step = *goal - *aim_;
  step.y = 0.0f;
  const float length = step.magnitude();
  const float travel = settings_.traceSpeed * dt;
  if (length > kArrived) *aim_ += length <= travel ? step : step * (travel / length);
  return *aim_;
}

void DalgonaStrategy::Trace(BotContext& context, DalgonaRound& round) {
  if (carvingSince_ < 0.0) carvingSince_ = context.Now();
  const ToolsParent* holder = round.nowToolsParent.get();
  const engine::Transform* spawn = round.dalgonaSpawnPosTr.get();
  if (holder == nullptr || spawn == nullptr) return;
  const engine::Vector3 aim = NextAim(context, round);

  if (!context.IsPressed()) {
    // Press where the finger has room: the screen centre stands for the candy's centre.
    const engine::Vector2 size = ScreenSize();
    const engine::Vector3 from = holder->transform().position() - spawn->position();
    const engine::Vector2 press(std::clamp(size.x * 0.5f + from.x / DalgonaRound::kTravelPerPixel, kEdgeMargin, size.x - kEdgeMargin),
                                std::clamp(size.y * 0.5f + from.z / DalgonaRound::kTravelPerPixel, kEdgeMargin, size.y - kEdgeMargin));
    context.PressAt(press);
    pressedAt_ = press;
    return;
  }
  if (pressedAt_) {
    // The round reads the touch-down in the frame after it is sent; until then its
    // references are those of the last one.
    if (std::abs(round.previousMousePos.x - pressedAt_->x) > 0.5f || std::abs(round.previousMousePos.y - pressedAt_->y) > 0.5f) return;
    pressedAt_.reset();
  }
  // Where the round will put the needle for a finger at p: from the touch-down, 0.001 per pixel.
  const engine::Vector3 down = round.previousToolsParentPos;
  const engine::Vector2 touch(round.previousMousePos.x + (aim.x - down.x) / DalgonaRound::kTravelPerPixel,
                              round.previousMousePos.y + (aim.z - down.z) / DalgonaRound::kTravelPerPixel);
  if (!Inside(touch)) {
    // Out of room: lift the finger and put it down again nearer the middle.
    context.Release();
    return;
  }
  context.MoveTo(touch);
}

}  // namespace marudo
