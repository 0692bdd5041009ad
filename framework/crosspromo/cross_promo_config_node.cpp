/*
 * Registers the cross promotion configuration node and reads its fields, with the settings of each
 * ad unit as nested objects. The field names are the keys of the stored data, so renaming one
 * breaks existing configurations.
 */
#include "framework/crosspromo/cross_promo_config_node.h"

#include "framework/core/config_store.h"

namespace Velmora::CrossPromo {
namespace {
const Config::ConfigNodeRegistration<CrossPromoConfigNode> kRegistration;
}

void AdUnitConfiguration::ReadFields(Config::FieldReader& reader) {
  reader.Read("defaultPlacementIdentifier", defaultPlacementIdentifier);
  reader.Read("adsDownloadedInAdvance", adsDownloadedInAdvance);
}

void EmbeddedSquareAdUnitConfiguration::ReadFields(Config::FieldReader& reader) {
  AdUnitConfiguration::ReadFields(reader);
  // Read as a plain int so the range can be checked before the cast; it starts from the present
  // value.
  int behaviour = static_cast<int>(behaviourOnClick);
  reader.Read("behaviourOnClick", behaviour);
  if (behaviour >= 0 && behaviour <= 2) {
    behaviourOnClick = static_cast<EmbeddedSquareBehaviourOnClick>(behaviour);
  } else {
    // The field keeps its earlier value: a stored 3 is reported and behaviourOnClick stays as it
    // was.
    reader.ReportInvalid("embeddedSquareConfiguration.behaviourOnClick", "is not 0 (DoNothing), 1 (ShowNextVideo) or 2 (Hide)");
  }
}

void CrossPromoConfigNode::ReadFields(Config::FieldReader& reader) {
  reader.Read("waterfallsSource", waterfallsSource);
  reader.Read("embeddedSquareConfiguration", embeddedSquareConfiguration);
  reader.Read("bannerConfiguration", bannerConfiguration);
  reader.Read("interstitialConfiguration", interstitialConfiguration);
  reader.Read("rewardedConfiguration", rewardedConfiguration);
  reader.Read("iosSchemaTranslationUrl", iosSchemaTranslationUrl);
  reader.Read("maximumConcurrentDownloads", maximumConcurrentDownloads);
}

}  // namespace Velmora::CrossPromo
