#pragma once
// Asks the house-ad server once per initialisation for the queues of every configured unit and
// hands each unit's list to its controller. The advertising identifier goes along only as far
// as consent allows (all zeros otherwise); with consent still unknown the request waits for
// the answer. Main thread.
#include <memory>
#include <string>

#include "framework/crosspromo/i_waterfalls_source.h"

namespace Velmora::CrossPromo::Nimbo {

class NimboWaterfallSource final : public IWaterfallsSource {
 public:
  static constexpr int kAttempts = 3;
  static constexpr int kRetryDelaySeconds = 3;

  NimboWaterfallSource();
  ~NimboWaterfallSource() override;

  void Initialize(GetAdController getAdController) override;
  void Deinitialize() override;
  engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId,
                                                                           AdUnit adUnit,
                                                                           unsigned int fidelityType) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace Velmora::CrossPromo::Nimbo
