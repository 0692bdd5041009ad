/*
 * Starts the panel with no step showing by handing SetUI an empty set.
 */
#include "game/rounds/squid_battle/manual_panel_squid_battle.h"

namespace marudo {

void ManualPanel_SquidBattle::InitializeManualPanel() { SetUI({}); }

}  // namespace marudo
