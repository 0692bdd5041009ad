#pragma once
// What this build of the SDK was made with: the framework's modules and their versions, and
// the app's bundle version, product name and identifier. Nothing reads it at run time; it is
// here for whoever inspects a build.
#include <array>
#include <string_view>

namespace Tarnwell::HyperCasual {

struct LumaCoreModule {
  std::string_view name;
  std::string_view version;
};

struct LumaCoreModules {
  static constexpr std::array<LumaCoreModule, 7> Modules{{
      {"Velmora.Core", "1.4.0"},
      {"Velmora.FilteredLogger", "1.1.2"},
      {"Velmora.Privacy", "2.3.1"},
      {"Velmora.Metadata", "1.0.4"},
      {"Velmora.Assets", "1.2.0"},
      {"Velmora.CrossPromo", "3.0.2"},
      {"Velmora.Localization", "1.5.0"},
  }};
  static constexpr std::string_view BundleVersion = "1.142";
  static constexpr std::string_view ProductName = "Marudo 3D!";
  static constexpr std::string_view ApplicationIdentifier = "com.StudioPennow.Marudo3D";
};

}  // namespace Tarnwell::HyperCasual
