#include "game/ui/counter_ui.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/ease_over_time.h"
#include "engine/core/mathf.h"
#include "game/common/game_sounds.h"

namespace marudo {

void CounterUi::Start() { InitializeCounterUi(); }

void CounterUi::InitializeCounterUi() {
  // Folded flat: a digit grows out of a line when a round shows it.
  for (const engine::Ref<engine::Image>& counter : counters) {
    if (engine::Image* image = counter.get()) image->transform().SetLocalScale({1.0f, 0.0f, 1.0f});
  }
}

void CounterUi::SetCounterScale(int i, engine::Vector3 target, float totalTime) {
  // A digit opening up is a beat of the count; folding it away is silent.
  if (target.y > 0.5f) GameSounds::Play(GameSoundName::CountdownTick);
  StopCoroutine(setCounterScaleRoutine);
  setCounterScaleRoutine = StartCoroutine(SetCounterScaleRoutine(i, target, totalTime));
}

engine::Routine CounterUi::SetCounterScaleRoutine(int i, engine::Vector3 target, float totalTime) {
  if (i < 0 || i >= static_cast<int>(counters.size()) || !counters[i]) {
    engine::Debug::LogError("CounterUi: no digit image at index " + std::to_string(i) +
                                "; give counters one image per digit in the scene data",
                            this);
    co_return;
  }
  engine::Ref<engine::Image> digit = counters[i];
  co_await engine::EaseOverTime(totalTime, &nCurv, [digit, from = digit->transform().localScale(), target](float eased) {
    if (!digit) return false;
    digit->transform().SetLocalScale(engine::Vector3::Lerp(from, target, engine::Mathf::Clamp01(eased)));
    return true;
  });
}

}  // namespace marudo
