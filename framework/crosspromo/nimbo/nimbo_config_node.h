#pragma once
// The "CrossPromo.Nimbo" node: where the house-ad server is and which units to ask it for.
// Version 1 moved the development server to HTTPS: a stored node still naming it with plain
// HTTP is upgraded when read.
#include <string>
#include <string_view>

#include "framework/core/config_node.h"

namespace Velmora::CrossPromo::Nimbo {

class NimboConfigNode final : public Config::ConfigNode {
 public:
  static constexpr std::string_view Key = "CrossPromo.Nimbo";
  static constexpr std::string_view DefaultAssetName = "Nimbo Config Node";
  // The publisher's development server. The .invalid name never resolves to anyone, so a
  // node left at its default cannot reach an outside address; games set their own.
  static constexpr std::string_view kDevelopmentServiceUrl = "https://nimbo-dev.tarnwell.invalid/";
  static constexpr std::string_view kPlainHttpDevelopmentServiceUrl = "http://nimbo-dev.tarnwell.invalid/";

  std::string serviceUrl{kDevelopmentServiceUrl};
  std::string appStoreId{};
  bool useDifferentAppIdInEditor = false;
  std::string applicationIdentifier{};
  std::string editorIdfa = "b7c3a1d2-9e4f-4a6b-8c5d-1e2f3a4b5c6d";
  std::string bannerHtmlContainer = "https://content.tarnwell.invalid/test/banner.html";
  bool queryForBanners = true;
  bool queryForEmbeddedSquare = true;
  bool queryForInterstitials = true;
  bool queryForRewarded = true;

  void ReadFields(Config::FieldReader& reader) override;
  int LatestVersion() const override { return 1; }
  void UpgradeVersion(int fromVersion) override;
  // Points the loaded node at a house-ad server given by its base URL (a local one, say):
  // serviceUrl becomes it, and the banner host page its "test/banner.html".
  static void UseServer(const std::string& baseUrl);

  // True when the node named the development server with plain HTTP (now HTTPS).
  bool UpgradeServiceUrl();
};

}  // namespace Velmora::CrossPromo::Nimbo
