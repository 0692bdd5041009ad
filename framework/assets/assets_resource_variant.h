#pragma once
// One downloadable form of a configured resource (a resolution, a language). The designer's
// fields are read from the "CoreAssets" node; DownloadRequest is run-time state.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/assets/assets_server_config.h"
#include "framework/core/config_field_reader.h"

namespace Velmora::Assets {

class AssetRequest;

struct AssetsResourceVariant {
  // Empty for a resource's default variant.
  std::string identifier{};
  // The archive's name among those already loaded in memory.
  std::string resourceName{};
  // The lowest cached version accepted.
  std::uint32_t requiredVersion = 1;
  // The file's path on the server; also where older builds cached it.
  std::string serverRelativePath{};
  AssetsServerConfig customServerConfig{};
  // A copy packaged with the game, relative to the packaged files; empty for none.
  std::string streamingAssetsPath{};
  std::uint32_t versionInStreamingAssets = 1;

  // The request downloading this variant; set while its download runs.
  std::shared_ptr<AssetRequest> DownloadRequest{};
  bool IsDownloading() const { return DownloadRequest != nullptr; }

  void ReadFields(Config::FieldReader& reader) {
    reader.Read("identifier", identifier);
    reader.Read("resourceName", resourceName);
    reader.Read("requiredVersion", requiredVersion);
    reader.Read("serverRelativePath", serverRelativePath);
    reader.Read("customServerConfig", customServerConfig);
    reader.Read("streamingAssetsPath", streamingAssetsPath);
    reader.Read("versionInStreamingAssets", versionInStreamingAssets);
  }
};

}  // namespace Velmora::Assets
