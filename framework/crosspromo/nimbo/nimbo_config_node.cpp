/*
 * Reads the house-ad settings, moves a stored plain HTTP development address to HTTPS, and can
 * point the node at another server while the program runs.
 */
#include "framework/crosspromo/nimbo/nimbo_config_node.h"

#include "framework/core/config_store.h"
#include "framework/crosspromo/nimbo/nimbo_wire.h"

namespace Velmora::CrossPromo::Nimbo {
namespace {
const Config::ConfigNodeRegistration<NimboConfigNode> kRegistration;
}

void NimboConfigNode::ReadFields(Config::FieldReader& reader) {
  reader.Read("serviceUrl", serviceUrl);
  reader.Read("appStoreId", appStoreId);
  reader.Read("useDifferentAppIdInEditor", useDifferentAppIdInEditor);
  reader.Read("applicationIdentifier", applicationIdentifier);
  reader.Read("editorIdfa", editorIdfa);
  reader.Read("bannerHtmlContainer", bannerHtmlContainer);
  reader.Read("queryForBanners", queryForBanners);
  reader.Read("queryForEmbeddedSquare", queryForEmbeddedSquare);
  reader.Read("queryForInterstitials", queryForInterstitials);
  reader.Read("queryForRewarded", queryForRewarded);
}

// The stored version is not needed: the upgrade acts on the address itself, and a second run finds
// nothing to change.
void NimboConfigNode::UpgradeVersion(int /*fromVersion*/) { UpgradeServiceUrl(); }

void NimboConfigNode::UseServer(const std::string& baseUrl) {
  const std::string bannerPage = WithPath(baseUrl, "test/banner.html");
  std::shared_ptr<NimboConfigNode> node = Config::ConfigStore::Get<NimboConfigNode>();
  if (!node) {
    // With no node loaded, one is put in the store under the same key, already at the latest
    // version.
    Config::ConfigStore::Replace(Key, {{"version", 1}, {"serviceUrl", baseUrl}, {"bannerHtmlContainer", bannerPage}});
    return;
  }
  // Changed in place, so whoever holds this same pointer sees the new addresses.
  node->serviceUrl = baseUrl;
  node->bannerHtmlContainer = bannerPage;
}

bool NimboConfigNode::UpgradeServiceUrl() {
  // An exact match: a game's own address, or this one without its final slash, is left alone.
  if (serviceUrl != kPlainHttpDevelopmentServiceUrl) return false;
  serviceUrl = kDevelopmentServiceUrl;
  return true;
}

}  // namespace Velmora::CrossPromo::Nimbo
