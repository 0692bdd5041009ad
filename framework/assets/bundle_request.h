#pragma once
#include <memory>

#include "engine/core/event.h"
#include "engine/platform/archive/asset_archive.h"
#include "framework/assets/asset_request.h"

namespace Velmora::Assets {

// A request that ends with a loaded asset archive.
class BundleRequest final : public AssetRequest {
 public:
  std::shared_ptr<engine::AssetArchive> Bundle{};

  engine::Event<BundleRequest&> Finished;
  engine::Event<BundleRequest&> ProgressUpdated;

 protected:
  void OnProgressUpdated() override { ProgressUpdated.Invoke(*this); }
  void OnFinished() override { Finished.Invoke(*this); }
};

}  // namespace Velmora::Assets
