#include "app/framework_startup.h"

#include "framework/assets/assets_service.h"
#include "framework/core/core.h"
#include "framework/core/logger_configurator_service.h"
#include "framework/core/platform_application.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/data/data_service.h"
#include "framework/localization/localization_service.h"
#include "framework/privacy/application_metadata_service.h"
#include "framework/privacy/consent_service.h"
#include "framework/privacy/system_locale_provider.h"

namespace app {

FrameworkStartup::FrameworkStartup(engine::EngineLoop& loop) : loop_(loop) {
  loop_.AddSystem(&host_);
  // Services and their worker threads read the application's paths from this cache.
  Velmora::Platform::Application::CacheRuntimeValues();
  Velmora::Metadata::SystemLocaleProvider::Initialize();
  // Services of later framework modules register here as they arrive, each with its own
  // ordering declarations; the registry sorts them.
  Velmora::Core::RegisterService<Velmora::FilteredLogger::LoggerConfiguratorService>();
  // Metadata before consent: the consent service may show its privacy popup, which reads the
  // addresses, from inside its own start when the store needs no waiting.
  Velmora::Core::RegisterService<Velmora::Metadata::ApplicationMetadataService,
                                 Velmora::Metadata::IApplicationMetadataService>();
  Velmora::Core::RegisterService<Velmora::Privacy::ConsentService, Velmora::Privacy::IConsentService>();
  Velmora::Core::RegisterService<Velmora::Assets::AssetsService, Velmora::Assets::IAssetsService>();
  Velmora::Core::RegisterService<Velmora::Data::DataService, Velmora::Data::IDataService>();
  Velmora::Core::RegisterService<Velmora::CrossPromo::CrossPromoService, Velmora::CrossPromo::ICrossPromoService>();
  Velmora::Core::RegisterService<Velmora::Localization::LocalizationService,
                                 Velmora::Localization::ILocalizationService>();
  Velmora::Core::Initialize();
}

FrameworkStartup::~FrameworkStartup() {
  Velmora::Core::ShutDown();
  loop_.RemoveSystem(&host_);
}

}  // namespace app
