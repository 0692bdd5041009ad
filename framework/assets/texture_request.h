/*
 * Passes the base request's progress and finish hooks on as events that carry the request itself,
 * so a handler can read LoadedTexture, null until something sets it, from the argument.
 */
#pragma once
#include <memory>

#include "engine/core/event.h"
#include "engine/render/texture2d.h"
#include "framework/assets/asset_request.h"

namespace Velmora::Assets {

// A request that ends with a decoded picture.
class TextureRequest final : public AssetRequest {
 public:
  std::shared_ptr<engine::Texture2D> LoadedTexture{};

  engine::Event<TextureRequest&> Finished;
  engine::Event<TextureRequest&> ProgressUpdated;

 protected:
  void OnProgressUpdated() override { ProgressUpdated.Invoke(*this); }
  void OnFinished() override { Finished.Invoke(*this); }
};

}  // namespace Velmora::Assets
