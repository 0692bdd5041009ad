/*
 * Maps a stage value to its enumerator name; a value matching no case, such as a cast 9, leaves
 * the switch and gives "Unknown". The views refer to string literals, so they never dangle.
 */
#include "game/flow/stage_name.h"

namespace marudo {

std::string_view ToString(StageName value) {
  switch (value) {
    case StageName::None: return "None";
    case StageName::Mugungwha: return "Mugungwha";
    case StageName::Dalgona: return "Dalgona";
    case StageName::OddOrEven: return "OddOrEven";
    case StageName::TugOfWar: return "TugOfWar";
    case StageName::GlassBridge: return "GlassBridge";
    case StageName::SquidBattle: return "SquidBattle";
    case StageName::KillAndRun: return "KillAndRun";
    case StageName::SecretWalking: return "SecretWalking";
  }
  return "Unknown";
}

}  // namespace marudo
