#pragma once
// The canvases' graphics, drawn in UIDrawList order: every graphic's mesh carried to screen
// pixels by its localToWorld, vertex colours times its tint(), its mainTexture() (white when
// none; a font atlas for text; a camera's framebuffer texture for a RawImage showing a
// render texture), clipped by the scissor of the masks above it. Consecutive graphics with
// the same texture and clip share one draw.
//
// Prepare runs once per frame before any camera: it lays out every graphic, so glyphs are
// rasterised and the atlases final before anything is uploaded. World-space canvases are
// drawn inside the main camera's pass; the rest on top of everything. A graphic's own
// material only tints it (its "_Color"): every graphic draws with the unlit program.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/rect.h"
#include "engine/gfx/gl/gl_frame_block.h"
#include "engine/gfx/gl/gl_shader_library.h"
#include "engine/gfx/gl/gl_state_cache.h"
#include "engine/gfx/gl/gl_stream_buffer.h"
#include "engine/gfx/gl/gl_texture_cache.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Scene;

class GlUiPass {
 public:
  GlUiPass(const GlApi& gl, GlStateCache& state, GlTextureCache& textures, GlShaderLibrary& shaders,
           GlFrameBlock& frameBlock);

  void Prepare(Scene& scene);
  bool hasWorldSpace() const { return hasWorld_; }
  // With the current camera's frame block and target bound.
  void DrawWorldSpace(std::int64_t frame);
  // Into the default framebuffer of this size, in screen pixels.
  void DrawOverlay(int width, int height, float time, std::int64_t frame);

  int drawCalls() const { return drawCalls_; }

 private:
  struct Item {
    std::shared_ptr<Texture2D> texture;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
    bool worldSpace = false;
    bool clipped = false;
    Rect clip;
  };
  void Draw(bool worldSpace, std::int64_t frame);

  const GlApi& gl_;
  GlStateCache& state_;
  GlTextureCache& textures_;
  GlShaderLibrary& shaders_;
  GlFrameBlock& frameBlock_;
  GlStreamBuffer stream_;
  UIMesh mesh_;
  std::vector<Item> items_;
  bool hasWorld_ = false;
  bool hasOverlay_ = false;
  int drawCalls_ = 0;
};

}  // namespace engine
