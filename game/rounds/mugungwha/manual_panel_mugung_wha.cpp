#include "game/rounds/mugungwha/manual_panel_mugung_wha.h"

namespace marudo {

void ManualPanel_MugungWha::InitializeManualPanel() {
  // The panel lives on across stages; nothing of it shows until the round's first step.
  SetUI({});
  if (lightTxtProgress) lightTxtProgress->InitializeLightTxtProgress();
}

}  // namespace marudo
