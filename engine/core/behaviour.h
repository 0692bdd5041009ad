#pragma once
// A component that can be switched on and off and that receives the per-frame calls.
#include "engine/core/component.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

 protected:
  bool EnabledSelf() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

}  // namespace engine
