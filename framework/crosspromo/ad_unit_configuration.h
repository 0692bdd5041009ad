#pragma once
// The per-unit settings of the "CrossPromo" node.
#include <string>

#include "framework/core/config_field_reader.h"

namespace Velmora::CrossPromo {

enum class EmbeddedSquareBehaviourOnClick : int { DoNothing = 0, ShowNextVideo = 1, Hide = 2 };

class AdUnitConfiguration {
 public:
  virtual ~AdUnitConfiguration() = default;
  std::string defaultPlacementIdentifier = "default";
  // Ads per queue whose files are fetched before anyone asks for them.
  int adsDownloadedInAdvance = 1;

  virtual void ReadFields(Config::FieldReader& reader);
};

class EmbeddedSquareAdUnitConfiguration : public AdUnitConfiguration {
 public:
  EmbeddedSquareAdUnitConfiguration() { adsDownloadedInAdvance = 2; }
  EmbeddedSquareBehaviourOnClick behaviourOnClick = EmbeddedSquareBehaviourOnClick::ShowNextVideo;

  void ReadFields(Config::FieldReader& reader) override;
};

class BannerAdUnitConfiguration : public AdUnitConfiguration {};
class InterstitialConfiguration : public AdUnitConfiguration {};
class RewardedConfiguration : public AdUnitConfiguration {};

}  // namespace Velmora::CrossPromo
