/*
 * Names the settings switches; changing a returned name changes its preference key and loses the
 * saved choice.
 */
#include "game/flow/setting_type_name.h"

namespace marudo {

std::string_view ToString(SettingTypeName value) {
  switch (value) {
    case SettingTypeName::Sound: return "Sound";
    case SettingTypeName::Vibration: return "Vibration";
    case SettingTypeName::GDPR: return "GDPR";
  }
  return "Unknown";
}

}  // namespace marudo
