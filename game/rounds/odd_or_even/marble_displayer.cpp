/*
 * Gathers the slots under the counter and fills the first of them to match a marble count. Set-up
 * collects them and then empties them; SetOn only works on what was collected, so it has no effect
 * before that.
 */
#include "game/rounds/odd_or_even/marble_displayer.h"

#include "engine/core/mathf.h"
#include "engine/core/vector3.h"

namespace marudo {

void MarbleDisplayer::CollectFragments() {
  // Cleared first, so that collecting again does not list a slot twice.
  marbleDisplayerFragments.clear();
  for (MarbleDisplayerFragment* fragment : GetComponentsInChildren<MarbleDisplayerFragment>(true)) {
    marbleDisplayerFragments.emplace_back(fragment);
  }
}

void MarbleDisplayer::InitializeMarbleDisplayer() {
  CollectFragments();
  SetOn(0, 0.0f);
}

void MarbleDisplayer::SetOn(int count, float totalTime) {
  for (std::size_t i = 0; i < marbleDisplayerFragments.size(); ++i) {
    if (MarbleDisplayerFragment* fragment = marbleDisplayerFragments[i].get()) {
      // A count of 4 fills slots 0 to 3. A count beyond the row fills every slot, and the cast to
      // int makes a negative one empty them all.
      fragment->SetOn(static_cast<int>(i) < count, totalTime);
    }
  }
}

int MarbleDisplayer::FilledCount() const {
  int filled = 0;
  for (const auto& fragment : marbleDisplayerFragments) {
    // Past the half-way mark of its fill, a slot reads as filled.
    if (fragment && fragment->FillScale() > 0.5f) ++filled;
  }
  return filled;
}

void MarbleDisplayer::ArrangeAuto() {
  CollectFragments();
  const std::size_t count = marbleDisplayerFragments.size();
  for (std::size_t i = 0; i < count; ++i) {
    MarbleDisplayerFragment* fragment = marbleDisplayerFragments[i].get();
    if (fragment == nullptr) continue;
    // A single slot sits in the middle of the row.
    const float along = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
    engine::Transform& slot = fragment->transform();
    const engine::Vector3 local = slot.localPosition();
    // With roh 400 and five slots, x becomes -400, -200, 0, 200 and 400.
    slot.SetLocalPosition({engine::Mathf::Lerp(-static_cast<float>(roh), static_cast<float>(roh), along), local.y, local.z});
  }
}

}  // namespace marudo
