#pragma once
// Framebuffers for cameras that draw into a RenderTexture: a colour texture (what the
// render texture shows when sampled) and a depth buffer, made at the render texture's size
// and remade when it changes; freed once the render texture is gone.
#include <memory>
#include <unordered_map>

#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/gl/gl_state_cache.h"
#include "engine/render/render_texture.h"

namespace engine {

struct GlRenderTarget {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
};

class GlRenderTargetCache {
 public:
  GlRenderTargetCache(const GlApi& gl, GlStateCache& state) : gl_(gl), state_(state) {}
  ~GlRenderTargetCache();
  GlRenderTargetCache(const GlRenderTargetCache&) = delete;
  GlRenderTargetCache& operator=(const GlRenderTargetCache&) = delete;

  // Null (logged once per render texture) when the driver refuses the framebuffer.
  const GlRenderTarget* Resolve(const std::shared_ptr<RenderTexture>& texture);
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<RenderTexture> source;
    GlRenderTarget target;
    bool failed = false;
  };
  bool Make(const RenderTexture& texture, GlRenderTarget& target);
  void Free(GlRenderTarget& target);

  const GlApi& gl_;
  GlStateCache& state_;
  std::unordered_map<const RenderTexture*, Entry> entries_;
};

}  // namespace engine
