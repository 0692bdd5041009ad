#pragma once
// The mediation stand-in's hold on the frame loop: one object "MaxSdk" in the active scene
// whose Update runs what the stand-in has due. Main thread only.
#include "engine/core/mono_behaviour.h"

namespace plugins {

class MaxSdkDriver final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "MaxSdk";

 protected:
  void Update() override;
};

}  // namespace plugins
