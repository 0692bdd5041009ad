/*
 * Keeps a framebuffer for each RenderTexture it is asked about, keyed by the texture's address.
 * Resolve finds or resets the entry and has Make rebuild the GL objects when the size differs;
 * Collect and the destructor release them through Free. Entries hold the texture weakly, so the
 * cache does not keep it alive. Resolve may change the bound framebuffer, so bind the target after
 * calling it.
 */
#include "engine/gfx/gl/gl_render_target_cache.h"

#include <string>

#include "engine/core/debug.h"

namespace engine {
namespace {
constexpr int kSetupUnit = GlStateCache::kTextureUnits - 1;
}

GlRenderTargetCache::~GlRenderTargetCache() {
  for (auto& [key, entry] : entries_) Free(entry.target);
}

const GlRenderTarget* GlRenderTargetCache::Resolve(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return nullptr;
  Entry& entry = entries_[texture.get()];
  // A new texture can sit at a dead one's address, so the key alone is not enough; the weak
  // pointer tells them apart.
  if (entry.source.lock() != texture) {
    Free(entry.target);
    entry = Entry{};
    entry.source = texture;
  }
  // A fresh entry is 0 x 0, so a 256 x 256 texture gets its first framebuffer by the same test as
  // a resize.
  if (entry.target.width != texture->width() || entry.target.height != texture->height()) {
    Free(entry.target);
    const bool made = Make(*texture, entry.target);
    // A failed Make leaves the size at zero, so the next call tries again; the flag keeps repeats
    // out of the log.
    if (!made && !entry.failed) {
      Debug::LogError("GlRenderBackend: the framebuffer for render texture '" + texture->name + "' (" +
                      std::to_string(texture->width()) + " x " + std::to_string(texture->height()) +
                      ") is not usable on this driver; its camera draws nothing");
    }
    entry.failed = !made;
  }
  // The pointer survives growth of the map, but not the erasure of its entry.
  return entry.failed ? nullptr : &entry.target;
}

bool GlRenderTargetCache::Make(const RenderTexture& texture, GlRenderTarget& target) {
  target.width = texture.width();
  target.height = texture.height();
  gl_.GenTextures(1, &target.color);
  state_.BindTexture(kSetupUnit, GL_TEXTURE_2D, target.color);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There are no mipmaps, which GL's default minifying filter would need.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.GenRenderbuffers(1, &target.depth);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
  gl_.GenFramebuffers(1, &target.framebuffer);
  state_.BindFramebuffer(target.framebuffer);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // A clear obeys the scissor box and the write masks, so these are opened first.
    state_.DisableScissor();
    state_.SetColorWrite(true);
    state_.SetDepth(true, true);
    // Transparent black until a camera draws, as the render texture's own pixels start.
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  state_.BindFramebuffer(0);
  if (!complete) Free(target);
  return complete;
}

void GlRenderTargetCache::Free(GlRenderTarget& target) {
  if (target.framebuffer == 0 && target.color == 0 && target.depth == 0) {
    target = GlRenderTarget{};
    return;
  }
  if (target.framebuffer != 0) {
    // Whatever framebuffer was bound may be this one.
    state_.BindFramebuffer(0);
    gl_.DeleteFramebuffers(1, &target.framebuffer);
  }
  if (target.color != 0) gl_.DeleteTextures(1, &target.color);
  if (target.depth != 0) gl_.DeleteRenderbuffers(1, &target.depth);
  target = GlRenderTarget{};
  // GL unbinds deleted objects and may reuse their names, so remembered bindings may be wrong.
  state_.Invalidate();
}

void GlRenderTargetCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Free(it->second.target);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
