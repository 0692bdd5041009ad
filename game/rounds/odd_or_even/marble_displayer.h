#pragma once
// The player's marble counter: a row of slots, the first `count` of them filled.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "game/rounds/odd_or_even/marble_displayer_fragment.h"

namespace marudo {

class MarbleDisplayer : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<MarbleDisplayerFragment>> marbleDisplayerFragments;
  // Half the row's width, UI units.
  int roh = 400;

  // Collects the slots under the counter and empties them all at once.
  void InitializeMarbleDisplayer();
  // Slot i filled exactly when i < count, animated over totalTime seconds.
  void SetOn(int count, float totalTime);
  // Authoring: collects the slots and spreads them evenly along the row, -roh to +roh.
  void ArrangeAuto();
  // Slots currently switched on or growing towards full.
  int FilledCount() const;

 private:
  void CollectFragments();
};

}  // namespace marudo
