#include "app/framework_startup.h"

#include "framework/assets/assets_service.h"
#include "framework/core/core.h"
#include "framework/core/logger_configurator_service.h"
#include "framework/core/platform_application.h"

namespace app {

FrameworkStartup::FrameworkStartup(engine::EngineLoop& loop) : loop_(loop) {
  loop_.AddSystem(&host_);
  // Services and their worker threads read the application's paths from this cache.
  Velmora::Platform::Application::CacheRuntimeValues();
  // Services of later framework modules register here as they arrive, each with its own
  // ordering declarations; the registry sorts them.
  Velmora::Core::RegisterService<Velmora::FilteredLogger::LoggerConfiguratorService>();
  Velmora::Core::RegisterService<Velmora::Assets::AssetsService, Velmora::Assets::IAssetsService>();
  Velmora::Core::Initialize();
}

FrameworkStartup::~FrameworkStartup() {
  Velmora::Core::ShutDown();
  loop_.RemoveSystem(&host_);
}

}  // namespace app
