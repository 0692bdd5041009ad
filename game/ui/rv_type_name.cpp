/*
 * Maps each offer to a string literal, so the returned view stays valid for the whole run and no
 * caller has to own or free it.
 */
#include "game/ui/rv_type_name.h"

namespace marudo {

std::string_view ToString(RVTypeName value) {
  // Without a default case, compilers that check enum switches can warn when a new enumerator has
  // no name here.
  switch (value) {
    case RVTypeName::None: return "None";
    case RVTypeName::BoosterRv_MugungwhaSpeed: return "BoosterRv_MugungwhaSpeed";
    case RVTypeName::BoosterRv_HotNeedle: return "BoosterRv_HotNeedle";
    case RVTypeName::BoosterRv_SeeTheMarbles: return "BoosterRv_SeeTheMarbles";
    case RVTypeName::BoosterRv_GlassBridgeHint: return "BoosterRv_GlassBridgeHint";
    case RVTypeName::BoosterRv_TugPullingPower: return "BoosterRv_TugPullingPower";
    case RVTypeName::BoosterRv_SquidBattlePower: return "BoosterRv_SquidBattlePower";
    case RVTypeName::SkipRv_Level: return "SkipRv_Level";
    case RVTypeName::BoosterRv_KillAndRunHint: return "BoosterRv_KillAndRunHint";
    case RVTypeName::BoosterRv_SecretWalking: return "BoosterRv_SecretWalking";
  }
  return "Unknown";
}

}  // namespace marudo
