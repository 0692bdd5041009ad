#pragma once
// The signature answer of the house-ad server; this build asks for none and answers empty.
#include <cstdint>
#include <string>

#include "framework/crosspromo/i_ad_signature.h"

namespace Velmora::CrossPromo::Nimbo {

struct SignResponse final : IAdSignature {
  std::string promotedAppId{};
  std::string promotingAppId{};
  std::string nonce{};
  std::string signature{};
  std::uint16_t campaignId = 0;
  std::int64_t timestamp = 0;

  std::string Signature() const override { return signature; }
  std::string Nonce() const override { return nonce; }
  std::int64_t Timestamp() const override { return timestamp; }
  std::uint16_t CampaignId() const override { return campaignId; }
  std::string PromotedAppId() const override { return promotedAppId; }
  std::string PromotingAppId() const override { return promotingAppId; }
};

}  // namespace Velmora::CrossPromo::Nimbo
