#pragma once
#include <functional>

#include "framework/core/i_service.h"

namespace Velmora::Initialization {

// A service whose initialisation ends later (a download, a native SDK's callback). Core calls
// InitializeAsync instead of Initialize and waits for `done` before starting the next
// service; `done` may run before InitializeAsync returns or in a later frame, and must run
// on the main thread (from a worker, wrap it in ThreadUtility::ExecuteOnMainThread). Only the
// first call counts.
class IAsyncService : public IService {
 public:
  virtual void InitializeAsync(std::function<void(bool success)> done) = 0;

  // Starting it without Core: the outcome is only visible through IsInitialized().
  void Initialize() override {
    InitializeAsync([](bool) {});
  }
};

}  // namespace Velmora::Initialization
