#pragma once
// Whether a Facebook app is installed (the launch intents of its four packages, in order).
#include "engine/core/mono_behaviour.h"

namespace Tarnwell::HyperCasual {

class WhitelistMechanism final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "WhitelistMechanism";

  WhitelistMechanism();
  ~WhitelistMechanism() override;

  static WhitelistMechanism* Instance();
  static bool IsFbInstalled();
};

}  // namespace Tarnwell::HyperCasual
