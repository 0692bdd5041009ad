#pragma once
// The application's store identifier and legal addresses, as other modules reach them:
// Core::GetService<IApplicationMetadataService>(). Main thread only.
#include <string>

namespace Velmora::Metadata {

class IApplicationMetadataService {
 public:
  virtual ~IApplicationMetadataService() = default;

  // The application identifier ("com.StudioPennow.Marudo3D").
  virtual std::string StoreApplicationIdentifier() const = 0;
  // The address for the device language when one is configured for it, else the default.
  virtual std::string GetPrivacyPolicyUrl() const = 0;
  virtual std::string GetTermsOfServiceUrl() const = 0;
};

}  // namespace Velmora::Metadata
