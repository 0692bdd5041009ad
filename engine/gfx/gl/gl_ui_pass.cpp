/*
 * Draws a scene's UI from one stream buffer. Prepare walks the draw list, transforms each visible
 * graphic's vertices and bakes its tint into them, records an Item with its index range, texture
 * and clip, and uploads the geometry once. DrawWorldSpace and DrawOverlay set the depth state and
 * hand over to Draw, which picks the items of its kind and merges neighbours into one call where
 * it can. Prepare must run first, since the draw methods read the items and flags it leaves.
 */
#include "engine/gfx/gl/gl_ui_pass.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

std::uint8_t Scale(std::uint8_t channel, float factor) {
  const float value = static_cast<float>(channel) * factor;
  return static_cast<std::uint8_t>(value <= 0.0f ? 0.0f : value >= 255.0f ? 255.0f : value + 0.5f);
}

// A mask's own graphic only shapes the clip unless it is to be shown.
bool HiddenMaskGraphic(const Graphic& graphic) {
  const Mask* mask = graphic.gameObject().GetComponent<Mask>();
  return mask != nullptr && mask->MaskEnabled() && !mask->showMaskGraphic;
}

// Prepare has already transformed the vertices, so the object matrices must be identity. A
// negative location means the program has no such uniform.
void SetIdentityObject(const GlApi& gl, GlProgram& program) {
  if (program.modelLocation() >= 0) gl.UniformMatrix4fv(program.modelLocation(), 1, GL_FALSE, Matrix4x4::identity.data());
  if (program.normalMatrixLocation() >= 0) {
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    gl.UniformMatrix3fv(program.normalMatrixLocation(), 1, GL_FALSE, identity);
  }
}

}  // namespace

GlUiPass::GlUiPass(const GlApi& gl, GlStateCache& state, GlTextureCache& textures, GlShaderLibrary& shaders,
                   GlFrameBlock& frameBlock)
    : gl_(gl), state_(state), textures_(textures), shaders_(shaders), frameBlock_(frameBlock), stream_(gl, state) {}

void GlUiPass::Prepare(Scene& scene) {
  drawCalls_ = 0;
  const UIDrawList list = UIDrawList::Collect(scene);
  // Laying out one text can grow a font's atlas, which moves the glyphs of texts laid out
  // before it; then the pass runs again (everything is rasterised by then, so once is enough).
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Each attempt starts from nothing, so a repeat does not add the items twice.
    stream_.Clear();
    items_.clear();
    hasWorld_ = hasOverlay_ = false;
    std::vector<std::pair<const Font*, std::uint64_t>> atlases;
    for (const UIDrawItem& entry : list.items()) {
      if (entry.culled || entry.graphic == nullptr) continue;
      Graphic& graphic = *entry.graphic;
      if (HiddenMaskGraphic(graphic)) continue;
      Color tint = graphic.tint();
      if (graphic.material && graphic.material->HasProperty("_Color")) tint = tint * graphic.material->color();
      if (tint.a <= 0.0f) continue;
      graphic.PopulateMesh(mesh_);
      if (mesh_.empty()) continue;
      if (const auto* text = dynamic_cast<const Text*>(&graphic); text != nullptr && text->font) {
        // The generation is read after this text's mesh is built, so its own growth does not
        // count. If it reads 1 here and a later text raises it to 2, the check below repeats the
        // pass.
        atlases.emplace_back(text->font.get(), text->font->atlasGeneration());
      }

      Item item;
      item.texture = graphic.mainTexture();
      const Canvas* root = entry.canvas != nullptr ? entry.canvas->rootCanvas() : nullptr;
      item.worldSpace = root != nullptr && root->renderMode == RenderMode::WorldSpace;
      // The scissor works in window pixels, so world-space items go unclipped.
      item.clipped = entry.clipped && !item.worldSpace;
      item.clip = entry.clipRect;
      item.firstIndex = stream_.indices.size();
      // Mesh indices are relative to their own graphic; with 40 vertices already stored, index 2
      // becomes 42.
      const auto base = static_cast<std::uint32_t>(stream_.vertices.size());
      for (const UIVertex& vertex : mesh_.vertices) {
        const Vector3 p = entry.localToWorld.MultiplyPoint3x4(vertex.position);
        GlStreamVertex out;
        out.x = p.x;
        out.y = p.y;
        out.z = p.z;
        out.u = vertex.uv0.x;
        out.v = vertex.uv0.y;
        out.color = Color32(Scale(vertex.color.r, tint.r), Scale(vertex.color.g, tint.g), Scale(vertex.color.b, tint.b),
                            Scale(vertex.color.a, tint.a));
        stream_.vertices.push_back(out);
      }
      for (std::uint32_t index : mesh_.indices) stream_.indices.push_back(base + index);
      item.indexCount = stream_.indices.size() - item.firstIndex;
      (item.worldSpace ? hasWorld_ : hasOverlay_) = true;
      items_.push_back(std::move(item));
    }
    bool moved = false;
    for (const auto& [font, generation] : atlases) moved |= font->atlasGeneration() != generation;
    if (!moved) break;
  }
  // After three attempts the last geometry is uploaded even if an atlas moved again.
  stream_.Upload();
}

void GlUiPass::DrawWorldSpace(std::int64_t frame) {
  if (!hasWorld_) return;
  // Nearer scene geometry still hides the UI, but UI items write no depth, so among themselves
  // their order decides. No frame uniforms are uploaded here; the ones in place at the call are
  // used.
  state_.SetDepth(true, false);
  Draw(true, frame);
}

void GlUiPass::DrawOverlay(int width, int height, float time, std::int64_t frame) {
  if (!hasOverlay_) return;
  // The projection maps one unit to one pixel, with the origin at the bottom left.
  GlFrameUniforms uniforms;
  // Canvas z is only ordering; a deep range keeps tilted or offset elements from clipping.
  uniforms.viewProjection = Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -10000.0f,
                                             10000.0f);
  uniforms.time = time;
  frameBlock_.Upload(uniforms);
  state_.BindFramebuffer(0);
  state_.Viewport(0, 0, width, height);
  state_.SetDepth(false, false);
  Draw(false, frame);
  state_.DisableScissor();
}

void GlUiPass::Draw(bool worldSpace, std::int64_t frame) {
  GlProgram& program = shaders_.unlit().Program({});
  program.ForgetMaterial();
  program.ApplyMaterial(nullptr, frame, textures_, state_);
  if (program.ClaimObject(&kGlWorldSpaceObject)) SetIdentityObject(gl_, program);
  program.ForgetMaterial();
  state_.SetBlend(true);
  state_.SetCull(GlCull::None);
  state_.SetColorWrite(true);

  std::size_t i = 0;
  while (i < items_.size()) {
    if (items_[i].worldSpace != worldSpace) {
      ++i;
      continue;
    }
    const Item& first = items_[i];
    // Comparing resolved textures lets items with different sources share a call, such as a null
    // texture and a failed one with their own kind.
    const GLuint texture = textures_.Resolve(first.texture);
    std::size_t end = first.firstIndex + first.indexCount;
    std::size_t next = i + 1;
    // Items are stored in draw order with contiguous indices, so a run is one range.
    while (next < items_.size() && items_[next].worldSpace == worldSpace && items_[next].clipped == first.clipped &&
           (!first.clipped || (items_[next].clip.x == first.clip.x && items_[next].clip.y == first.clip.y &&
                               items_[next].clip.width == first.clip.width &&
                               items_[next].clip.height == first.clip.height)) &&
           items_[next].firstIndex == end && textures_.Resolve(items_[next].texture) == texture) {
      end = items_[next].firstIndex + items_[next].indexCount;
      ++next;
    }
    if (first.clipped) {
      // The clip grows outward to whole pixels, from 10.4..20.6 to 10..21, while the 0.001
      // tolerance keeps float noise such as 20.0005 from rounding up to 21.
      const int x0 = static_cast<int>(std::floor(first.clip.xMin() + 0.001f));
      const int y0 = static_cast<int>(std::floor(first.clip.yMin() + 0.001f));
      const int x1 = static_cast<int>(std::ceil(first.clip.xMax() - 0.001f));
      const int y1 = static_cast<int>(std::ceil(first.clip.yMax() - 0.001f));
      // An empty clip gives 0, which hides everything; a negative width would switch the scissor
      // off instead.
      state_.SetScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
    } else {
      state_.DisableScissor();
    }
    state_.BindTexture(kGlMainTextureUnit, GL_TEXTURE_2D, texture);
    stream_.Draw(first.firstIndex, end - first.firstIndex);
    ++drawCalls_;
    i = next;
  }
  // A scissor left on would also limit later clears and draws.
  state_.DisableScissor();
}

}  // namespace engine
