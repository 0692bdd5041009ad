/*
 * Turns Texture2D objects into GL textures on demand. Resolve tries, in order, the white fallback
 * for null, a registered render target, and the entry for the object's address, which it uploads
 * when new or when its version has changed; a failed entry yields magenta. Upload and
 * ApplySampling record in the entry what was last sent, so an unchanged texture costs just a
 * lookup. Collect later deletes entries whose weak reference has expired.
 */
#include "engine/gfx/gl/gl_texture_cache.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/debug.h"

namespace engine {
namespace {

// Uploads go through the last unit, which no program samples, so they never disturb what a
// draw has bound.
constexpr int kUploadUnit = GlStateCache::kTextureUnits - 1;

GLint WrapOf(TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    // MirrorOnce is treated as Mirror, so the image goes on repeating past the first reflection.
    case TextureWrapMode::MirrorOnce: return GL_MIRRORED_REPEAT;
    case TextureWrapMode::Repeat: break;
  }
  return GL_REPEAT;
}

}  // namespace

GlTextureCache::GlTextureCache(const GlApi& gl, GlStateCache& state) : gl_(gl), state_(state) {
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeSolid(1, 1, white);
  const std::uint8_t magenta[4] = {255, 0, 255, 255};
  magenta_ = MakeSolid(1, 1, magenta);
  constexpr int kSpot = 32;
  std::vector<std::uint8_t> spot(kSpot * kSpot * 4);
  for (int y = 0; y < kSpot; ++y) {
    for (int x = 0; x < kSpot; ++x) {
      // Pixel centres are mapped to -1..1 across the spot: x = 0 gives -0.96875 and x = 31 gives
      // 0.96875.
      const float dx = (x + 0.5f) / kSpot * 2.0f - 1.0f;
      const float dy = (y + 0.5f) / kSpot * 2.0f - 1.0f;
      const float falloff = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      std::uint8_t* p = &spot[static_cast<std::size_t>((y * kSpot + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // A smoothstep eases the alpha at the centre and the rim: a falloff of 0.5 gives 127.5,
      // stored as 128. The colour stays white, so alpha alone shapes the spot.
      p[3] = static_cast<std::uint8_t>(std::lround(255.0f * falloff * falloff * (3.0f - 2.0f * falloff)));
    }
  }
  particle_ = MakeSolid(kSpot, kSpot, spot.data());
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) gl_.DeleteTextures(1, &entry.texture);
  gl_.DeleteTextures(1, &white_);
  gl_.DeleteTextures(1, &magenta_);
  gl_.DeleteTextures(1, &particle_);
}

// Takes any RGBA image, not just a single colour; rgba must hold width * height * 4 bytes. The
// caller owns the returned texture and has to delete it.
GLuint GlTextureCache::MakeSolid(int width, int height, const std::uint8_t* rgba) {
  GLuint texture = 0;
  gl_.GenTextures(1, &texture);
  state_.BindTexture(kUploadUnit, GL_TEXTURE_2D, texture);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

GLuint GlTextureCache::Resolve(const std::shared_ptr<Texture2D>& texture) {
  bool failed = false;
  return Resolve(texture, failed);
}

GLuint GlTextureCache::Resolve(const std::shared_ptr<Texture2D>& texture, bool& failed) {
  failed = false;
  if (!texture) return white_;
  if (!targets_.empty()) {
    auto target = targets_.find(texture.get());
    if (target != targets_.end()) return target->second;
  }
  // A first lookup creates an empty entry here, whose uploaded flag is false and so leads to the
  // upload below.
  Entry& entry = entries_[texture.get()];
  // Same address, another object: the old one died and the allocator reused its memory.
  if (entry.uploaded && entry.source.lock() != texture) {
    gl_.DeleteTextures(1, &entry.texture);
    // A fresh entry also clears errorLogged, so the new texture can report its own failure.
    entry = Entry{};
  }
  if (!entry.uploaded || entry.version != texture->version()) {
    // The weak reference is what tells a reused address from the same texture later.
    entry.source = texture;
    Upload(*texture, entry);
  }
  if (entry.failed) {
    failed = true;
    return magenta_;
  }
  // Wrap and filter are compared apart from the version, so a change of sampling alone sends no
  // pixels again.
  if (entry.wrap != texture->wrapMode || entry.filter != texture->filterMode) ApplySampling(*texture, entry, false);
  return entry.texture;
}

void GlTextureCache::Upload(const Texture2D& texture, Entry& entry) {
  // Set before the checks, so a texture that fails is not tried again until its version changes.
  entry.uploaded = true;
  entry.version = texture.version();
  std::string problem;
  if (texture.width() <= 0 || texture.height() <= 0) {
    problem = "has no pixels";
  } else if (texture.width() > maxSize_ || texture.height() > maxSize_) {
    problem = "is larger than the driver's limit of " + std::to_string(maxSize_) + " pixels a side";
  } else if (texture.GetPixels32().size() != static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height())) {
    problem = "holds fewer pixels than its size";
  }
  if (problem.empty()) {
    // Errors left by earlier calls are drained, so the check after the upload does not blame this
    // texture for them.
    while (gl_.GetError() != GL_NO_ERROR) {
    }
    if (entry.texture == 0) gl_.GenTextures(1, &entry.texture);
    state_.BindTexture(kUploadUnit, GL_TEXTURE_2D, entry.texture);
    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding; a leftover 8 would
    // misread rows of odd width.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const void* pixels = texture.GetPixels32().data();
    // Pixels of the same size overwrite the existing storage; a new size or an earlier failure
    // allocates it anew.
    if (entry.width == texture.width() && entry.height == texture.height() && !entry.failed) {
      gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
      gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    entry.width = texture.width();
    entry.height = texture.height();
    const GLenum error = gl_.GetError();
    if (error != GL_NO_ERROR) problem = "was refused by the driver (GL error " + std::to_string(error) + ")";
  }
  if (!problem.empty()) {
    entry.failed = true;
    // The GL texture name is kept, for a later retry to reuse or for deletion with the entry.
    entry.width = entry.height = 0;
    if (!entry.errorLogged) {
      entry.errorLogged = true;
      Debug::LogError("GlRenderBackend: texture '" + texture.name + "' (" + std::to_string(texture.width()) + " x " +
                      std::to_string(texture.height()) + ") " + problem +
                      "; it is drawn magenta until it is given valid pixels");
    }
    return;
  }
  entry.failed = false;
  ApplySampling(texture, entry, true);
}

void GlTextureCache::ApplySampling(const Texture2D& texture, Entry& entry, bool pixelsChanged) {
  state_.BindTexture(kUploadUnit, GL_TEXTURE_2D, entry.texture);
  const GLint wrap = WrapOf(texture.wrapMode);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint minify = GL_LINEAR;
  // GL has no mipmap modes for magnification, so trilinear textures keep GL_LINEAR here.
  GLint magnify = GL_LINEAR;
  if (texture.filterMode == FilterMode::Point) {
    minify = magnify = GL_NEAREST;
  } else if (texture.filterMode == FilterMode::Trilinear) {
    minify = GL_LINEAR_MIPMAP_LINEAR;
    // Mipmaps are made only for trilinear textures, again whenever the pixels change.
    if (pixelsChanged || entry.filter != FilterMode::Trilinear) gl_.GenerateMipmap(GL_TEXTURE_2D);
  }
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
  entry.wrap = texture.wrapMode;
  entry.filter = texture.filterMode;
}

void GlTextureCache::Collect() {
  // Walking every entry each frame is wasted work; textures die rarely.
  if (--collectCountdown_ > 0) return;
  // The countdown starts at 0, so the first call collects, and after that each 60th one.
  collectCountdown_ = 60;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired() && it->second.uploaded) {
      gl_.DeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
