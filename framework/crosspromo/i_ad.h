#pragma once
// A house ad as its callers drive it. The controller that made it and each caller share it
// (std::shared_ptr): the object outlives whoever drops it first, and `Destroy` (or the native
// display layer hiding it) ends its use, after which a new ad must be requested. Events are
// raised on the main thread.
#include "engine/core/event.h"

namespace Velmora::CrossPromo {

class IAd {
 public:
  virtual ~IAd() = default;

  engine::Event<> Shown;
  engine::Event<> Hidden;
  engine::Event<> ShowFailed;
  engine::Event<> Clicked;

  virtual void Show() = 0;
  virtual void Click() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual void Impress() = 0;
};

// What the rewarded house ad adds: whether the player earned the reward, known when it hides.
class IRewardedAd : public IAd {
 public:
  engine::Event<bool> HiddenWithResult;

  virtual bool GrantReward() const = 0;
};

}  // namespace Velmora::CrossPromo
