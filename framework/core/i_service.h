#pragma once

namespace Velmora::Initialization {

// A framework service run by Core. Initialize succeeds when it returns without throwing and
// IsInitialized() then answers true.
class IService {
 public:
  virtual ~IService() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

}  // namespace Velmora::Initialization
