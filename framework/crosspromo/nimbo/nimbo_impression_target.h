#pragma once
// Reports a "display" event to the house-ad server for ads that carry no impression URL of
// their own (those go to the default target, which runs first). Nothing is sent while the
// player denies analytics; the advertising identifier only with its consent. Main thread.
#include <memory>
#include <string>

#include "framework/crosspromo/i_impression_target.h"

namespace Velmora::CrossPromo::Nimbo {

class NimboImpressionTarget final : public IImpressionTarget {
 public:
  NimboImpressionTarget();
  ~NimboImpressionTarget() override;

  int Priority() const override { return -10; }
  void Initialize() override;
  void Deinitialize() override;
  engine::Task<bool> ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace Velmora::CrossPromo::Nimbo
