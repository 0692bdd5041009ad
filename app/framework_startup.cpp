#include "app/framework_startup.h"

#include "framework/core/core.h"
#include "framework/core/logger_configurator_service.h"
#include "framework/data/data_service.h"
#include "framework/localization/localization_service.h"

namespace app {

FrameworkStartup::FrameworkStartup(engine::EngineLoop& loop) : loop_(loop) {
  loop_.AddSystem(&host_);
  // Services of later framework modules register here as they arrive, each with its own
  // ordering declarations; the registry sorts them.
  Velmora::Core::RegisterService<Velmora::FilteredLogger::LoggerConfiguratorService>();
  Velmora::Core::RegisterService<Velmora::Data::DataService, Velmora::Data::IDataService>();
  Velmora::Core::RegisterService<Velmora::Localization::LocalizationService,
                                 Velmora::Localization::ILocalizationService>();
  Velmora::Core::Initialize();
}

FrameworkStartup::~FrameworkStartup() {
  Velmora::Core::ShutDown();
  loop_.RemoveSystem(&host_);
}

}  // namespace app
