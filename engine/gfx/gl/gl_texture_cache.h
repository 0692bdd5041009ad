#pragma once
// GL copies of the engine's textures, keyed by the Texture2D object and re-uploaded when its
// version() moves on (a picture loaded, a video frame, a font atlas that grew). An entry
// lives while its texture does: the cache holds weak references and frees the GL side of
// textures that are gone.
//
// A texture that cannot be uploaded (no pixels, larger than the driver allows, refused by the
// driver) is drawn magenta, with one logged error per texture, so it shows in the picture
// and in the log and the frame goes on.
//
// Textures a camera draws into (RenderTexture colour buffers) are not uploaded at all: the
// backend registers the GL texture of the camera's framebuffer for them each frame, and
// every lookup of that colour buffer answers with it, so a RawImage or a material showing
// the render texture shows what the camera drew this frame without a read-back.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/gl/gl_state_cache.h"
#include "engine/render/texture2d.h"

namespace engine {

class GlTextureCache {
 public:
  GlTextureCache(const GlApi& gl, GlStateCache& state);
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL texture to sample for this texture, uploaded first when new or changed. Null gives
  // the white texture.
  GLuint Resolve(const std::shared_ptr<Texture2D>& texture);
  // As Resolve, and tells whether the texture failed (magenta).
  GLuint Resolve(const std::shared_ptr<Texture2D>& texture, bool& failed);

  GLuint white() const { return white_; }
  GLuint magenta() const { return magenta_; }
  // A soft round spot: particles whose material has no texture.
  GLuint particle() const { return particle_; }

  void SetRenderTarget(const Texture2D* colorBuffer, GLuint texture) { targets_[colorBuffer] = texture; }
  void ClearRenderTargets() { targets_.clear(); }

  // Frees the GL textures of Texture2D objects that no longer exist; call once per frame.
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<Texture2D> source;
    GLuint texture = 0;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
    bool uploaded = false;
    bool failed = false;
    bool errorLogged = false;
  };

  GLuint MakeSolid(int width, int height, const std::uint8_t* rgba);
  void Upload(const Texture2D& texture, Entry& entry);
  void ApplySampling(const Texture2D& texture, Entry& entry, bool pixelsChanged);

  const GlApi& gl_;
  GlStateCache& state_;
  GLint maxSize_ = 0;
  GLuint white_ = 0;
  GLuint magenta_ = 0;
  GLuint particle_ = 0;
  std::unordered_map<const Texture2D*, Entry> entries_;
  std::unordered_map<const Texture2D*, GLuint> targets_;
  int collectCountdown_ = 0;
};

}  // namespace engine
