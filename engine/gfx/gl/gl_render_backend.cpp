/*
 * Draws a scene with OpenGL, one Render call per frame. Render orders the cameras, picks the main
 * light, lays out text and flattens the active renderers into items_, which the cameras then
 * share. For each camera, RenderCamera draws the shadow map, uploads the frame block, clears,
 * culls and sorts the items into opaque_ and transparent_, and draws opaque meshes, sky and
 * blended geometry in that order. Casters and draw entries point into items_, so that list must
 * not change once they are built. GL state goes mostly through state_, and frame_ stamps the
 * per-frame caches.
 */
#include "engine/gfx/gl/gl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text/font.h"
#include "engine/render/text/text_mesh.h"
#include "engine/render/transform_bounds.h"

namespace engine {
namespace {

// Queues above this are blended and sorted back to front, as in the original engine.
constexpr int kLastOpaqueQueue = 2500;

// A point p lies on the inner side when Dot(normal, p) + distance is zero or more.
struct Plane {
  Vector3 normal;
  float distance = 0.0f;
};

// The six clip planes of a view-projection (OpenGL depth range), normals pointing inwards.
struct Frustum {
  Plane planes[6];

  // A point is inside the clip volume when -w <= x <= w, and likewise for y and z. With rows r0 to
  // r3 this turns into (r3 + r0) . p >= 0 and (r3 - r0) . p >= 0. For the identity matrix the
  // first plane is normal (1, 0, 0) with distance 1, which keeps x >= -1.
  static Frustum From(const Matrix4x4& m) {
    Frustum f;
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      // The normals are not scaled to unit length. Overlaps multiplies both sides of its
      // comparison by the same length, so the result holds, but the distances are not world units.
      f.planes[i].normal = Vector3(rows[i].x, rows[i].y, rows[i].z);
      f.planes[i].distance = rows[i].w;
    }
    return f;
  }

  // False when the box lies wholly behind one plane. A box near a corner can be outside and still
  // pass, which costs a draw but loses nothing visible.
  bool Overlaps(const Bounds& box) const {
    for (const Plane& p : planes) {
      // The box's half size measured along the plane normal. With normal (1, 0, 0), distance 1,
      // centre x = -3 and extent 1.5, the left side is -2, which is below -1.5, so the box is out.
      const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                          std::fabs(p.normal.z) * box.extents.z;
      if (Vector3::Dot(p.normal, box.center) + p.distance < -reach) return false;
    }
    return true;
  }
};

// Inverse transpose of the upper 3x3, column-major, so normals stay normal under
// non-uniform scale.
void NormalMatrix(const Matrix4x4& m, float out[9], bool& mirrored) {
  const float a = m.m00, b = m.m01, c = m.m02;
  const float d = m.m10, e = m.m11, f = m.m12;
  const float g = m.m20, h = m.m21, i = m.m22;
  // Cofactors of the 3x3 part, with cRC belonging to row R and column C.
  const float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
  const float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
  const float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
  const float det = a * c00 + b * c01 + c * c02;
  // A negative determinant means the transform flips handedness, so triangle winding is reversed.
  // Culling needs to know this.
  mirrored = det < 0.0f;
  // A transform flattened to no volume has no inverse. The whole matrix then becomes zero instead
  // of infinite.
  const float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
  // (M^-1)^T = cofactor matrix / det; stored column by column.
  out[0] = c00 * inv;
  // Worked case: scale (2, 1, 1) has determinant 2 and cofactors 1, 2, 2 on the diagonal, giving
  // 0.5, 1, 1. Normals thus shrink along the axis where the surface was stretched.
  out[1] = c10 * inv;
  out[2] = c20 * inv;
  out[3] = c01 * inv;
  out[4] = c11 * inv;
  out[5] = c21 * inv;
  out[6] = c02 * inv;
  out[7] = c12 * inv;
  out[8] = c22 * inv;
}

// Queue 2500 is still opaque and 2501 is the first that blends.
bool Transparent(int queue) { return queue > kLastOpaqueQueue; }

}  // namespace

// Both the choice of shader variant and the upload of bone matrices ask this, so a skinned variant
// is paired with its matrices. Rigid and CPU-baked items carry no bone start and count as ordinary
// meshes.
bool GlRenderBackend::GpuSkinned(const SceneItem& item) {
  return item.boneStart >= 0 && item.mesh != nullptr && item.mesh->hasBoneWeights;
}

namespace {

// The first colour among the names the material has.
bool FirstColor(const Material& material, std::initializer_list<const char*> names, Color& out) {
  // The order of `names` is the priority. When none is present `out` is left alone, so a caller
  // can put its default there beforehand.
  for (const char* name : names) {
    if (material.HasProperty(name)) {
      out = material.GetColor(name);
      return true;
    }
  }
  return false;
}

}  // namespace

// Needs the context current, since it creates GL objects. The shadow map is built with a size of
// at least 1 even when the settings turn shadows off, and RenderCamera tests the setting itself
// before using it.
GlRenderBackend::GlRenderBackend(const GlApi& gl, GlRenderBackendSettings settings)
    : gl_(gl),
      settings_(settings),
      state_(gl),
      textures_(gl, state_),
      meshes_(gl, state_),
      targets_(gl, state_),
      shaders_(std::make_unique<GlShaderLibrary>(gl, state_)),
      shadowMap_(std::make_unique<GlShadowMap>(gl, state_, settings.shadowMapSize > 0 ? settings.shadowMapSize : 1)),
      frameBlock_(gl),
      stream_(gl, state_),
      ui_(gl, state_, textures_, *shaders_, frameBlock_) {
  // Holds no attributes and serves the sky triangle, which reads no vertex buffer. The instance
  // buffer below carries the model matrices of the shadow pass.
  gl_.GenVertexArrays(1, &emptyVertexArray_);
  gl_.GenBuffers(1, &instanceBuffer_);
  // Attribute values for arrays a mesh does not have: white vertices, no normal.
  gl_.VertexAttrib4f(GlAttribute::kColor, 1.0f, 1.0f, 1.0f, 1.0f);
  gl_.VertexAttrib4f(GlAttribute::kNormal, 0.0f, 0.0f, 0.0f, 0.0f);
  // Stand in for the material of sprites, particles and texts that have none. CollectEntries picks
  // among them by item kind.
  defaultSprite_ = std::make_shared<Material>("Sprites/Default");
  defaultParticle_ = std::make_shared<Material>("Particles/Standard Unlit");
  defaultText_ = std::make_shared<Material>("GUI/Text Shader");
  // The calls above went straight to GL, so nothing recorded by the state cache is relied on for
  // the first frame.
  state_.Invalidate();
}

// Needs the context current, like the constructor.
GlRenderBackend::~GlRenderBackend() {
  gl_.DeleteBuffers(1, &instanceBuffer_);
  gl_.DeleteVertexArrays(1, &emptyVertexArray_);
}

// The order matters: render targets are registered before anything samples them, layouts are final
// before items take bounds from them, and cached copies are dropped after the last draw.
void GlRenderBackend::Render(Scene& scene) {
  // Compared with the stamps in the text layouts, the baked meshes and the programs' applied
  // materials to tell this frame's entries from older ones.
  ++frame_;
  stats_ = GlFrameStats{};
  // Between frames the window (read-back, swap) and others may have touched GL.
  state_.Invalidate();
  shaders_->ReadRegistry();
  // Programs recognise an object by its address, and items_ is refilled every frame, so an old
  // address can now belong to another object.
  shaders_->ForgetAll();
  textures_.ClearRenderTargets();
  // Read once, so every camera and the UI show the same moment.
  time_ = Time::unscaledTime();

  cameras_.clear();
  for (Camera* camera : Camera::allCameras()) {
    if (&camera->scene() == &scene && camera->isActiveAndEnabled()) cameras_.push_back(camera);
  }
  // Cameras that draw into textures go first, so screen cameras sample finished pictures. Within
  // each group a lower depth draws earlier, and equal depths keep the order they were listed in.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    const bool aTarget = a->targetTexture != nullptr, bTarget = b->targetTexture != nullptr;
    if (aTarget != bTarget) return aTarget;
    return a->depth < b->depth;
  });
  // Registered before any camera draws, so everyone this frame samples the framebuffers.
  for (Camera* camera : cameras_) {
    if (!camera->targetTexture) continue;
    if (const GlRenderTarget* target = targets_.Resolve(camera->targetTexture)) {
      textures_.SetRenderTarget(camera->targetTexture->colorBuffer().get(), target->color);
    }
  }

  // Chosen once for the frame and shared by the cameras, while the shadow map is fitted again for
  // each of them.
  light_ = MainLight(scene);
  // Text meshes and canvases share font atlases: whichever lays out second may grow an atlas
  // under the first, so the text meshes look again after the UI (a cheap check when nothing
  // moved).
  LayoutTextMeshes(scene);
  ui_.Prepare(scene);
  LayoutTextMeshes(scene);
  // Text items take their bounds and quads from the layouts, so this has to follow the final
  // layout pass.
  GatherItems(scene);

  bool drewScreen = false;
  // RenderCamera sets the flag when it reaches the point of clearing the screen. A camera with an
  // empty viewport or an unresolved target leaves it as it was.
  for (Camera* camera : cameras_) RenderCamera(*camera, drewScreen);
  const int width = Screen::width();
  const int height = Screen::height();
  if (!drewScreen) {
    // No camera draws to the screen: black, as the original engine shows.
    state_.BindFramebuffer(0);
    state_.Viewport(0, 0, width, height);
    state_.DisableScissor();
    state_.SetColorWrite(true);
    state_.SetDepth(true, true);
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The overlay comes after the last camera, so no camera's clear can wipe it.
  ui_.DrawOverlay(width, height, time_, frame_);
  stats_.uiDrawCalls = ui_.drawCalls();

  // Leave GL as plain code expects it (the window's read-back, a test's own drawing).
  state_.BindFramebuffer(0);
  state_.BindVertexArray(0);
  state_.UseProgram(0);
  state_.SetDepth(true, true);
  state_.SetBlend(false);
  state_.SetCull(GlCull::None);
  state_.DisableScissor();

  // Drops baked meshes whose renderer did not need one this frame. This precedes the mesh cache's
  // Collect, which can free the GL copy once the last reference to the mesh is gone. The renderer
  // pointers are used purely as keys and are not followed here.
  for (auto it = baked_.begin(); it != baked_.end();) {
    it = it->second.second != frame_ ? baked_.erase(it) : std::next(it);
  }
  textures_.Collect();
  meshes_.Collect();
  targets_.Collect();
}

// Returns null when the scene has no active directional light. The sun named in the render
// settings wins even over a brighter light, provided it is directional, active and in this scene.
const Light* GlRenderBackend::MainLight(Scene& scene) const {
  if (const Light* sun = RenderSettings::sun.get();
      sun != nullptr && sun->type == LightType::Directional && sun->isActiveAndEnabled() && &sun->scene() == &scene) {
    return sun;
  }
  const Light* best = nullptr;
  // Starting below zero lets a light of intensity 0 be chosen when there is nothing better.
  float bestPower = -1.0f;
  for (const Light* light : Light::ActiveLights()) {
    if (light->type != LightType::Directional || &light->scene() != &scene) continue;
    // Intensity 2 with a strongest colour channel of 0.4 gives 0.8 and beats a white light of 0.7.
    // On a tie the first one found stays.
    const float power = light->intensity * light->color.maxColorComponent();
    if (power > bestPower) {
      best = light;
      bestPower = power;
    }
  }
  return best;
}

// Repeats the pass until no atlas grows, three times at most. Render calls this before and after
// the UI is prepared, and unchanged texts are skipped, so the second call is usually short.
void GlRenderBackend::LayoutTextMeshes(Scene& scene) {
  // A later text can grow the atlas under an earlier one; then the earlier ones are laid out
  // again (every glyph is in the atlas by then).
  for (int attempt = 0; attempt < 3 && LayoutTextMeshesOnce(scene); ++attempt) {
  }
  // A text that is gone, inactive, empty or in another scene was not stamped this frame. Dropping
  // its layout also keeps a stale pointer from matching a later text at the same address.
  for (auto it = textLayouts_.begin(); it != textLayouts_.end();) {
    it = it->second.seenFrame != frame_ ? textLayouts_.erase(it) : std::next(it);
  }
}

// Lays out the texts whose inputs changed and returns true when doing so moved on a font atlas's
// generation, in which case earlier layouts may hold outdated texture coordinates.
bool GlRenderBackend::LayoutTextMeshesOnce(Scene& scene) {
  bool grew = false;
  for (TextMesh* mesh : TextMesh::ActiveTextMeshes()) {
    if (&mesh->scene() != &scene || mesh->text.empty()) continue;
    std::shared_ptr<Font> font = mesh->font ? mesh->font : Font::GetDefault();
    if (!font) continue;
    TextLayoutCache& cache = textLayouts_[mesh];
    // Stamped before the comparison, so an unchanged text keeps its layout as well.
    cache.seenFrame = frame_;
    const int fontSize = mesh->fontSize > 0 ? mesh->fontSize : font->fontSize();
    // Compares every input the layout was made from. A new setting that affects the quads must be
    // added here and to the assignments at the end of the loop, or edits to it will not show.
    const bool same = cache.text == mesh->text && cache.font == font.get() &&
                      cache.atlasGeneration == font->atlasGeneration() && cache.fontSize == fontSize &&
                      cache.fontStyle == mesh->fontStyle && cache.characterSize == mesh->characterSize &&
                      cache.lineSpacing == mesh->lineSpacing && cache.anchor == static_cast<int>(mesh->anchor) &&
                      cache.alignment == static_cast<int>(mesh->alignment) && cache.richText == mesh->richText &&
                      cache.color.r == mesh->color.r && cache.color.g == mesh->color.g &&
                      cache.color.b == mesh->color.b && cache.color.a == mesh->color.a && cache.offsetZ == mesh->offsetZ;
    if (same) continue;

    TextGenerationSettings settings;
    settings.font = font;
    settings.fontSize = fontSize;
    settings.fontStyle = mesh->fontStyle;
    settings.color = mesh->color;
    settings.lineSpacing = mesh->lineSpacing;
    settings.richText = mesh->richText;
    // Anchors run row by row with three columns: anchor 5 is row 1, column 2. The row is kept, and
    // the alignment takes the place of the column in what the layout is asked for.
    const int row = static_cast<int>(mesh->anchor) / 3;
    const int alignment = static_cast<int>(mesh->alignment);
    // With no extents the layout aligns each line about x = 0 and places the block by the
    // anchor's row; the anchor's column is applied below.
    settings.textAnchor = static_cast<TextAnchor>(row * 3 + alignment);
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    // Rasterised at up to four times the font size, so text seen close stays sharp.
    settings.scaleFactor = Mathf::Clamp(64.0f / static_cast<float>(fontSize), 1.0f, 4.0f);
    // Read before Generate, because generating glyphs can itself make the atlas grow.
    const std::uint64_t generationBefore = font->atlasGeneration();
    TextLayoutResult layout = TextLayout::Generate(mesh->text, settings);
    grew |= font->atlasGeneration() != generationBefore;

    // Turns layout units into local units: with characterSize 1, a layout width of 20 becomes 2.
    const float unit = mesh->characterSize / 10.0f;
    const float column = static_cast<float>(static_cast<int>(mesh->anchor) % 3) * 0.5f;
    // Moves the block from where its alignment put it to where the anchor's column wants it.
    // Left-aligned text 40 wide with a right anchor gets (0 - 1) * 40 = -40, so its right edge
    // lands on the origin.
    const float shift = (static_cast<float>(alignment) * 0.5f - column) * layout.size.x;
    cache.quads = std::move(layout.quads);
    bool first = true;
    for (GlyphQuad& quad : cache.quads) {
      quad.min = Vector2((quad.min.x + shift) * unit, quad.min.y * unit);
      quad.max = Vector2((quad.max.x + shift) * unit, quad.max.y * unit);
      const Vector3 lo(quad.min.x, quad.min.y, mesh->offsetZ), hi(quad.max.x, quad.max.y, mesh->offsetZ);
      // The first quad starts the box and the rest extend it, so neither the origin nor the
      // previous layout's bounds get mixed in.
      if (first) {
        cache.localBounds.SetMinMax(lo, hi);
        first = false;
      } else {
        cache.localBounds.Encapsulate(lo);
        cache.localBounds.Encapsulate(hi);
      }
    }
    cache.text = mesh->text;
    cache.font = font.get();
    // Taken after generation, so growth caused by this text does not mark its own layout as
    // outdated. Growth caused by a later text does.
    cache.atlasGeneration = font->atlasGeneration();
    cache.fontSize = fontSize;
    cache.fontStyle = mesh->fontStyle;
    cache.characterSize = mesh->characterSize;
    cache.lineSpacing = mesh->lineSpacing;
    cache.anchor = static_cast<int>(mesh->anchor);
    cache.alignment = alignment;
    cache.richText = mesh->richText;
    cache.color = mesh->color;
    cache.offsetZ = mesh->offsetZ;
  }
  return grew;
}

// Fills items_ with the scene's drawable things, renderers first and then texts, and after that
// picks the shadow casters. No camera is consulted, since the lists serve all of them.
void GlRenderBackend::GatherItems(Scene& scene) {
  items_.clear();
  // The matrices of all skinned items share one array. Items refer to it by index, because the
  // array can move while it grows.
  bones_.clear();
  casters_.clear();
  for (Renderer* renderer : Renderer::ActiveRenderers()) {
    if (&renderer->scene() == &scene) AddRenderer(*renderer);
  }
  for (TextMesh* mesh : TextMesh::ActiveTextMeshes()) {
    auto found = textLayouts_.find(mesh);
    // Texts that produced no glyphs have nothing to draw, and their bounds were not updated.
    if (found == textLayouts_.end() || found->second.quads.empty()) continue;
    SceneItem item;
    // The text's renderer, when it has one, can hide it and gives its material.
    if (const auto* renderer = mesh->gameObject().GetComponent<MeshRenderer>()) {
      if (!renderer->enabled()) continue;
      item.firstMaterial = renderer->sharedMaterial().get();
    }
    item.kind = ItemKind::Text;
    // The item's renderer stays unset even when the object has one, so sorting treats texts as
    // layer 0, order 0.
    item.text = mesh;
    item.model = mesh->transform().localToWorldMatrix();
    item.bounds = TransformBounds(found->second.localBounds, item.model);
    item.layer = mesh->gameObject().layer();
    items_.push_back(item);
  }
  // A separate loop once items_ is complete: adding to the vector could move it and leave the
  // caster pointers dangling.
  for (const SceneItem& item : items_) {
    // Visibility is not asked, so shadows-only objects are included. A mesh without a material
    // counts as opaque, while blended materials cast nothing, judged by the first material.
    if (item.kind == ItemKind::Mesh && item.castsShadows && item.mesh != nullptr &&
        (item.firstMaterial == nullptr || !Transparent(item.firstMaterial->renderQueue()))) {
      casters_.push_back(&item);
    }
  }
  // Grouped by mesh: the shadow pass binds each vertex array once.
  std::stable_sort(casters_.begin(), casters_.end(),
                   [](const SceneItem* a, const SceneItem* b) { return a->mesh < b->mesh; });
}

// Turns one renderer into an item by its concrete type. An early return means nothing is added: no
// mesh, no live particles, no sprite, or a type this backend does not draw.
void GlRenderBackend::AddRenderer(Renderer& renderer) {
  SceneItem item;
  item.renderer = &renderer;
  item.layer = renderer.gameObject().layer();
  // Shadows-only objects stay in the list for the shadow pass, and CollectEntries skips them.
  item.visible = renderer.shadowCastingMode != ShadowCastingMode::ShadowsOnly;
  item.castsShadows = renderer.shadowCastingMode != ShadowCastingMode::Off;
  item.twoSidedShadows = renderer.shadowCastingMode == ShadowCastingMode::TwoSided;
  item.receivesShadows = renderer.receiveShadows;
  item.firstMaterial = renderer.sharedMaterial().get();

  if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(&renderer)) {
    const MeshFilter* filter = meshRenderer->meshFilter();
    if (filter == nullptr || !filter->sharedMesh()) return;
    item.mesh = meshes_.Resolve(filter->sharedMesh());
    if (item.mesh == nullptr) return;
    item.model = renderer.transform().localToWorldMatrix();
    // The mesh's local box carried into world space, which is what the frustum tests expect.
    item.bounds = TransformBounds(filter->sharedMesh()->bounds(), item.model);
  } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
    if (!skinned->sharedMesh()) return;
    AddSkinned(*skinned, item);
    // The mesh is still null when the cache had nothing to draw for it.
    if (item.mesh == nullptr) return;
    item.bounds = skinned->bounds();
  } else if (auto* particles = dynamic_cast<ParticleSystemRenderer*>(&renderer)) {
    const ParticleSystem* system = particles->gameObject().GetComponent<ParticleSystem>();
    if (system == nullptr || system->particleCount() == 0) return;
    item.kind = ItemKind::Particles;
    item.castsShadows = false;
    // The model matrix is not set for particles, because BuildStreamGeometry writes their vertices
    // in world space.
    item.bounds = particles->bounds();
  } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) {
    if (!sprite->sprite) return;
    item.kind = ItemKind::Sprite;
    item.castsShadows = false;
    item.model = renderer.transform().localToWorldMatrix();
    item.bounds = sprite->bounds();
  } else {
    return;
  }
  // Runs after the branches since it needs the final model matrix, which for a rigid skinned mesh
  // comes from another transform.
  NormalMatrix(item.model, item.normalMatrix, item.mirrored);
  items_.push_back(item);
}

// Chooses one of three ways to draw a skinned mesh: rigidly with one matrix, with bone matrices in
// the vertex stage, or baked on the CPU when the bones do not fit the shader's array.
void GlRenderBackend::AddSkinned(SkinnedMeshRenderer& renderer, SceneItem& item) {
  const std::shared_ptr<Mesh>& mesh = renderer.sharedMesh();
  const bool weighted = !mesh->boneWeights().empty() && !renderer.bones.empty();
  if (!weighted) {
    // Rigid: the whole mesh follows the root bone (or this object).
    const Transform* anchor = renderer.rootBone ? renderer.rootBone.get() : &renderer.transform();
    // No bone range is set on this path, so the mesh draws with the plain variant even if it
    // carries weights.
    item.mesh = meshes_.Resolve(mesh);
    item.model = anchor->localToWorldMatrix();
    return;
  }
  item.model = renderer.transform().localToWorldMatrix();
  // The limit is inclusive: 48 bones still go to the shader and 49 are baked.
  if (renderer.bones.size() <= static_cast<std::size_t>(kGlMaxBones)) {
    item.mesh = meshes_.Resolve(mesh);
    // Taken before the matrices are appended. If 20 are stored already and this renderer has 30,
    // its range is 20 to 49.
    item.boneStart = static_cast<int>(bones_.size());
    item.boneCount = static_cast<int>(renderer.bones.size());
    for (int bone = 0; bone < item.boneCount; ++bone) {
      // A destroyed bone is the zero matrix: its vertices drop out, as BakeMesh does.
      bones_.push_back(renderer.bones[static_cast<std::size_t>(bone)] ? renderer.SkinningMatrix(bone) : Matrix4x4::zero);
    }
    return;
  }
  // More bones than the vertex stage holds: skinned on the CPU into a mesh of our own.
  auto& [baked, seen] = baked_[&renderer];
  // The mesh object is kept per renderer from frame to frame, so its GL buffers, which are found
  // by mesh address, are kept as well.
  if (!baked) baked = std::make_shared<Mesh>(mesh->name + " (Baked)");
  renderer.BakeMesh(*baked);
  // Without this stamp Render would discard the baked mesh at the end of the frame.
  seen = frame_;
  item.mesh = meshes_.Resolve(baked);
}

// Draws the shared items as one camera sees them. Returns early, leaving its target untouched,
// when the render target cannot be resolved or the viewport rounds to nothing.
void GlRenderBackend::RenderCamera(Camera& camera, bool& drewScreen) {
  GLuint framebuffer = 0;
  int targetWidth = Screen::width();
  int targetHeight = Screen::height();
  const bool toScreen = !camera.targetTexture;
  if (!toScreen) {
    const GlRenderTarget* target = targets_.Resolve(camera.targetTexture);
    if (target == nullptr) return;
    framebuffer = target->framebuffer;
    targetWidth = target->width;
    targetHeight = target->height;
  }
  const Rect pixels = camera.pixelRect();
  // The edges are rounded and the size is their difference, so neighbouring viewports meet
  // exactly. A split at 50.5 in a width of 101 gives 0 to 51 and 51 to 101, with no gap and no
  // overlap.
  const int x0 = static_cast<int>(std::lround(pixels.xMin()));
  const int y0 = static_cast<int>(std::lround(pixels.yMin()));
  const int width = static_cast<int>(std::lround(pixels.xMax())) - x0;
  const int height = static_cast<int>(std::lround(pixels.yMax())) - y0;
  if (width <= 0 || height <= 0) return;
  ++stats_.cameras;
  shaders_->ForgetAll();

  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Vector3 eye = camera.transform().position();

  // Shadows first: the shadow map has its own framebuffer.
  GlFrameUniforms uniforms;
  const float shadowDistance = RenderSettings::shadowDistance;
  ShadowFit fit;
  // With no casters the shadow pass is skipped entirely, and the programs get the variant without
  // shadows.
  const bool shadows = light_ != nullptr && light_->shadows != LightShadows::None && shadowDistance > 0.0f &&
                       settings_.shadowMapSize > 0 && !casters_.empty();
  // 0 is none, 1 hard and 2 soft. It is part of the variant CollectEntries asks for, so it must be
  // settled before that call.
  shadowMode_ = 0;
  if (shadows) {
    fit = GlShadowMap::Fit(camera, light_->transform().forward(), shadowDistance, shadowMap_->size());
    RenderShadowMap(fit);
    shaders_->ForgetAll();
    shadowMode_ = light_->shadows == LightShadows::Soft ? 2 : 1;
    uniforms.shadowMapTexel = 1.0f / static_cast<float>(shadowMap_->size());
    uniforms.shadowMatrix = fit.textureMatrix;
    uniforms.shadowStrength = Mathf::Clamp01(light_->shadowStrength);
    uniforms.shadowTexel = fit.texelWorldSize;
    // The light's bias is a distance, and dividing by the depth range turns it into a fraction of
    // the map's depth: 0.05 over a range of 50 gives 0.001. The lower limits keep a minimum bias
    // and avoid dividing by zero.
    uniforms.shadowBias = Mathf::Max(light_->shadowBias, 0.01f) / Mathf::Max(fit.depthRange, 0.001f);
  }
  uniforms.viewProjection = viewProjection;
  uniforms.cameraPosition = eye;
  uniforms.shadowDistance = shadowDistance;
  if (light_ != nullptr) {
    uniforms.hasLight = true;
    // Negated, so it points from the scene towards the light.
    uniforms.lightDirection = -light_->transform().forward().normalized();
    uniforms.lightColor = light_->color * light_->intensity;
  }
  uniforms.ambient = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
  uniforms.time = time_;
  // The shadow pass uploads its own view-projection into this same block, so the camera's values
  // have to go in afterwards.
  frameBlock_.Upload(uniforms);
  // Materials and the sky use units 0 to 6, so this binding survives their draws.
  state_.BindTexture(kGlShadowMapUnit, GL_TEXTURE_2D, shadowMap_->texture());

  // The shadow pass leaves its own framebuffer and viewport bound, so both are set here whether or
  // not it ran.
  state_.BindFramebuffer(framebuffer);
  state_.Viewport(x0, y0, width, height);
  // Clearing ignores the viewport but obeys the scissor. Without it, a camera covering part of the
  // target would wipe the rest.
  const bool partial = x0 > 0 || y0 > 0 || width < targetWidth || height < targetHeight;
  if (partial) state_.SetScissor(x0, y0, width, height);
  // Clearing obeys the write masks too, so colour and depth writes must be on before it.
  state_.SetColorWrite(true);
  state_.SetDepth(true, true);
  const Material* sky = RenderSettings::skybox.get();
  // A skybox camera without a sky material just shows its background colour, since the clear below
  // covers both modes.
  const bool drawSky = camera.clearFlags == CameraClearFlags::Skybox && sky != nullptr;
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const Color& c = camera.backgroundColor;
      // The screen is opaque whatever the background's alpha; a render texture keeps it.
      gl_.ClearColor(c.r, c.g, c.b, toScreen ? 1.0f : c.a);
      gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: gl_.Clear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  if (partial) state_.DisableScissor();
  // Counts even for a camera that clears nothing, so Render will not paint the screen black over
  // its picture.
  if (toScreen) drewScreen = true;

  CollectEntries(camera, viewProjection);
  for (const DrawEntry& entry : opaque_) DrawMeshEntry(entry, false);
  // After the opaque meshes, so hidden sky is rejected by the depth test, and before blended
  // things, which need the sky behind them.
  if (drawSky) DrawSkybox(*sky, viewProjection);
  // Uses the sorted transparent_ list and writes each entry's index range into it, so it belongs
  // between CollectEntries and the loop below.
  BuildStreamGeometry(camera);
  for (const DrawEntry& entry : transparent_) {
    if (entry.item->kind == ItemKind::Mesh) {
      DrawMeshEntry(entry, true);
    } else {
      DrawStreamEntry(entry);
    }
  }
  // World-space canvases appear in the main camera's pass alone, and not when that camera draws
  // into a texture.
  if (toScreen && ui_.hasWorldSpace() && Camera::main() == &camera) ui_.DrawWorldSpace(frame_);
}

// Fills the shadow map with the casters' depth as the light sees them. It overwrites the frame
// block, framebuffer, viewport and culling, which RenderCamera or the later draws set again.
void GlRenderBackend::RenderShadowMap(const ShadowFit& fit) {
  GlFrameUniforms uniforms;
  uniforms.viewProjection = fit.viewProjection;
  frameBlock_.Upload(uniforms);
  state_.BindFramebuffer(shadowMap_->framebuffer());
  state_.Viewport(0, 0, shadowMap_->size(), shadowMap_->size());
  // A scissor left on would restrict the clear to part of the map.
  state_.DisableScissor();
  state_.SetColorWrite(false);
  state_.SetBlend(false);
  state_.SetDepth(true, true);
  gl_.Clear(GL_DEPTH_BUFFER_BIT);
  // Pushes the stored depth away from the light, more so on steep faces, so lit surfaces do not
  // shadow themselves through rounding.
  state_.SetPolygonOffset(true, 2.0f, 4.0f);
  const Frustum frustum = Frustum::From(fit.viewProjection);

  // Rigid casters of one mesh go in one instanced draw (the list is grouped by mesh);
  // skinned ones need their bones and draw one by one.
  struct Group {
    // `first` and `count` are positions in instances_, counted in matrices.
    const GlMesh* mesh;
    std::size_t first;
    std::size_t count;
  };
  std::vector<Group> groups;
  instances_.clear();
  for (const SceneItem* item : casters_) {
    if (!frustum.Overlaps(item->bounds)) continue;
    // These cannot share an instanced draw: bones differ per object, and two-sided or mirrored
    // casters need another cull setting.
    if (item->boneStart >= 0 || item->twoSidedShadows || item->mirrored) {
      // Front faces cast, as they are drawn; "two sided" casters cast from both.
      state_.SetCull(item->twoSidedShadows ? GlCull::None : GlCull::Back, item->mirrored);
      // Shadow mode 0, since a caster does not read the map while it is being written.
      GlProgram& single = shaders_->shadowCaster().Program({GpuSkinned(*item), 0});
      state_.UseProgram(single.id());
      if (single.ClaimObject(item)) SetObjectUniforms(single, *item);
      state_.BindVertexArray(item->mesh->vertexArray);
      // The whole index buffer goes in one call. Submeshes differ by material, which depth alone
      // does not need.
      gl_.DrawElements(GL_TRIANGLES, item->mesh->indexCount, item->mesh->indexType, nullptr);
      ++stats_.shadowDrawCalls;
      continue;
    }
    // The casters are sorted by mesh, so comparing with the last group is enough. Meshes A, A, B
    // give the groups (A, 0, 2) and (B, 2, 1).
    if (groups.empty() || groups.back().mesh != item->mesh) groups.push_back({item->mesh, instances_.size(), 0});
    ++groups.back().count;
    instances_.push_back(item->model);
  }
  if (!groups.empty()) {
    // The attribute pointers below record whichever array buffer is bound when they are set, so
    // this one has to be bound before the loop.
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Matrix4x4)), instances_.data(),
                   GL_STREAM_DRAW);
    state_.UseProgram(shaders_->instancedShadowCaster().id());
    state_.SetCull(GlCull::Back);
    for (const Group& group : groups) {
      state_.BindVertexArray(group.mesh->vertexArray);
      // A 4x4 matrix attribute takes four consecutive locations, one per column.
      for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = GlAttribute::kInstanceModel + column;
        gl_.EnableVertexAttribArray(location);
        // The byte offset selects the group's first matrix and then the column. With 64-byte
        // matrices, first = 2 and column = 1 give 128 + 16 = 144.
        gl_.VertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                reinterpret_cast<const void*>(group.first * sizeof(Matrix4x4) + column * 4 * sizeof(float)));
        // Advances once per instance; with the default of 0 each vertex would read a different
        // matrix.
        gl_.VertexAttribDivisor(location, 1);
      }
      gl_.DrawElementsInstanced(GL_TRIANGLES, group.mesh->indexCount, group.mesh->indexType, nullptr,
                                static_cast<GLsizei>(group.count));
      // Off again, so ordinary draws of this mesh never fetch instance data.
      for (GLuint column = 0; column < 4; ++column) gl_.DisableVertexAttribArray(GlAttribute::kInstanceModel + column);
      ++stats_.shadowDrawCalls;
    }
  }
  // The camera passes do not set the polygon offset themselves, so leaving it on would shift their
  // depth.
  state_.SetPolygonOffset(false);
  state_.SetColorWrite(true);
}

// Builds the camera's two draw lists from items_. Entries point to items and programs without
// owning them, and are rebuilt for every camera.
void GlRenderBackend::CollectEntries(const Camera& camera, const Matrix4x4& viewProjection) {
  opaque_.clear();
  transparent_.clear();
  const Frustum frustum = Frustum::From(viewProjection);
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  for (const SceneItem& item : items_) {
    if (!item.visible) continue;
    // Layer 5 tests bit 32 of the mask. A layer outside 0 to 31 has no bit, so it is drawn without
    // a mask test, and the range check also prevents an invalid shift.
    if (item.layer >= 0 && item.layer < 32 && (camera.cullingMask & (1 << item.layer)) == 0) continue;
    if (!frustum.Overlaps(item.bounds)) {
      ++stats_.culled;
      continue;
    }
    // Distance along the view direction to the centre of the bounds, not straight-line distance,
    // so things level with each other get the same depth wherever they are on screen.
    const float depth = Vector3::Dot(item.bounds.center - eye, forward);
    // Sprites, particles and texts join the blended list whatever their material's queue is,
    // because their vertices come from the stream built for that list.
    if (item.kind != ItemKind::Mesh) {
      const Material* material = item.firstMaterial;
      if (material == nullptr) {
        material = item.kind == ItemKind::Particles ? defaultParticle_.get()
                   : item.kind == ItemKind::Sprite  ? defaultSprite_.get()
                                                    : defaultText_.get();
      }
      DrawEntry entry;
      entry.item = &item;
      entry.material = material;
      entry.program = &shaders_->ForShader(material->shaderName()).Program({false, shadowMode_});
      entry.queue = material->renderQueue();
      entry.depth = depth;
      transparent_.push_back(entry);
      continue;
    }
    const auto& materials = item.renderer->sharedMaterials();
    const int subMeshes = static_cast<int>(item.mesh->subMeshes.size());
    // One draw per material slot; extra slots draw the last submesh again, submeshes without
    // a material are not drawn; no material at all draws the mesh magenta.
    const int slots = materials.empty() ? subMeshes : static_cast<int>(materials.size());
    for (int slot = 0; slot < slots; ++slot) {
      DrawEntry entry;
      entry.item = &item;
      // With two submeshes and three materials the slots draw submeshes 0, 1 and 1. With a single
      // material only submesh 0 is drawn.
      entry.subMesh = std::min(slot, subMeshes - 1);
      entry.material = materials.empty() ? nullptr : materials[static_cast<std::size_t>(slot)].get();
      const GlVariant variant{GpuSkinned(item), shadowMode_};
      // An empty slot among filled ones gets the fallback shader too.
      GlShader& shader = entry.material != nullptr ? shaders_->ForShader(entry.material->shaderName()) : shaders_->fallback();
      entry.program = &shader.Program(variant);
      entry.queue = entry.material != nullptr ? entry.material->renderQueue() : RenderQueue::Geometry;
      entry.depth = depth;
      (Transparent(entry.queue) ? transparent_ : opaque_).push_back(entry);
    }
  }
  // Near to far within a program: on a software rasteriser, shading what is later hidden is
  // the biggest cost, and early depth rejection only helps when the near things come first.
  // Material and mesh changes are cheap next to that.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawEntry& a, const DrawEntry& b) {
    // The queue comes first because it is a requested order. The program and material addresses
    // have no meaning as an order and simply bring equal ones together.
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.program != b.program) return a.program < b.program;
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.material != b.material) return a.material < b.material;
    return a.subMesh < b.subMesh;
  });
  // Sorting layer and order outrank depth, so a sprite on a higher layer covers one that is
  // nearer. Within them the queue decides and then far before near. Stability keeps ties in
  // gathering order, which avoids flicker between frames.
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const DrawEntry& a, const DrawEntry& b) {
    const Renderer* ra = a.item->renderer;
    const Renderer* rb = b.item->renderer;
    const int layerA = ra != nullptr ? ra->sortingLayerID : 0, layerB = rb != nullptr ? rb->sortingLayerID : 0;
    if (layerA != layerB) return layerA < layerB;
    const int orderA = ra != nullptr ? ra->sortingOrder : 0, orderB = rb != nullptr ? rb->sortingOrder : 0;
    if (orderA != orderB) return orderA < orderB;
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.depth > b.depth;
  });
}

// Writes the quads of sprites, particles and texts into one shared buffer in draw order, in world
// space. It is done per camera because billboards face the viewer.
void GlRenderBackend::BuildStreamGeometry(const Camera& camera) {
  stream_.Clear();
  const Transform& view = camera.transform();
  const Vector3 cameraRight = view.right();
  const Vector3 cameraUp = view.up();
  const Vector3 eye = view.position();
  for (DrawEntry& entry : transparent_) {
    const SceneItem& item = *entry.item;
    if (item.kind == ItemKind::Mesh) continue;
    // Recorded before any quad is added, so the count at the end of the loop is exactly what this
    // entry appended.
    entry.firstIndex = stream_.indices.size();
    if (item.kind == ItemKind::Particles) {
      const auto& renderer = static_cast<const ParticleSystemRenderer&>(*item.renderer);
      const ParticleSystem* system = renderer.gameObject().GetComponent<ParticleSystem>();
      if (system == nullptr) continue;
      const Transform& transform = system->transform();
      // Particles simulated in local space still need the system's transform; the others are
      // already in world space.
      const bool local = system->main.simulationSpace == ParticleSystemSimulationSpace::Local;
      const Matrix4x4 toWorld = transform.localToWorldMatrix();
      const Vector3 scale = transform.lossyScale();
      // A quad has one size, so the largest axis of the scale is used: (1, 2, -3) gives 3, and a
      // particle of size 0.5 gets a half size of 0.75.
      const float sizeScale = Mathf::Max(std::fabs(scale.x), Mathf::Max(std::fabs(scale.y), std::fabs(scale.z)));
      for (const Particle& particle : system->particles()) {
        const Vector3 position = local ? toWorld.MultiplyPoint3x4(particle.position) : particle.position;
        const float half = particle.currentSize * sizeScale * 0.5f;
        if (half <= 0.0f) continue;
        Vector3 right = cameraRight;
        Vector3 up = cameraUp;
        switch (renderer.renderMode) {
          case ParticleSystemRenderMode::HorizontalBillboard:
            // Lies flat in the world's XZ plane, whichever way the camera looks.
            right = Vector3::right;
            up = Vector3::forward;
            break;
          case ParticleSystemRenderMode::VerticalBillboard: {
            // Turns about the vertical axis only. When the camera's right axis is itself vertical,
            // nothing is left after flattening and the world's right is used.
            const Vector3 flat(cameraRight.x, 0.0f, cameraRight.z);
            right = flat.sqrMagnitude() > 1e-8f ? flat.normalized() : Vector3::right;
            up = Vector3::up;
            break;
          }
          case ParticleSystemRenderMode::Stretch: {
            const Vector3 velocity = local ? toWorld.MultiplyVector(particle.velocity) : particle.velocity;
            const float speed = velocity.magnitude();
            // A particle that hardly moves has no direction to stretch along and is drawn as a
            // plain billboard.
            if (speed > 1e-5f) {
              const Vector3 axis = velocity / speed;
              // Perpendicular to both the motion and the line to the eye, so the strip shows its
              // broad side. Looking straight along the motion makes the product vanish, hence the
              // fallback.
              Vector3 side = Vector3::Cross(axis, eye - position);
              side = side.sqrMagnitude() > 1e-8f ? side.normalized() : cameraRight;
              // Size 0.5 with length scale 2, speed 4 and velocity scale 0.1 gives 1 + 0.4 = 1.4.
              const float length = particle.currentSize * sizeScale * renderer.lengthScale + speed * renderer.velocityScale;
              const Color32 color = Color32(particle.currentColor);
              // The particle's position is the leading end and the strip trails behind it.
              const Vector3 head = position, tail = position - axis * length;
              const auto v = [&](const Vector3& p, float u, float w) { return GlStreamVertex{p.x, p.y, p.z, u, w, color}; };
              stream_.AddQuad(v(tail - side * half, 0, 0), v(tail + side * half, 1, 0), v(head + side * half, 1, 1),
                              v(head - side * half, 0, 1));
              // Goes on to the next particle, so a stretched quad ignores the particle's rotation.
              continue;
            }
            break;
          }
          case ParticleSystemRenderMode::Billboard:
          case ParticleSystemRenderMode::Mesh: break;
        }
        if (particle.rotation != 0.0f) {
          const float radians = particle.rotation * Mathf::Deg2Rad;
          const float c = std::cos(radians), s = std::sin(radians);
          // Kept in a temporary because the next line still needs the old right axis. A rotation
          // of 90 degrees turns right into minus up, which is clockwise as the camera sees it.
          const Vector3 r = right * c - up * s;
          up = right * s + up * c;
          right = r;
        }
        const Vector3 dx = right * half, dy = up * half;
        const Color32 color = Color32(particle.currentColor);
        const auto v = [&](const Vector3& p, float u, float w) { return GlStreamVertex{p.x, p.y, p.z, u, w, color}; };
        stream_.AddQuad(v(position - dx - dy, 0, 0), v(position + dx - dy, 1, 0), v(position + dx + dy, 1, 1),
                        v(position - dx + dy, 0, 1));
      }
    } else if (item.kind == ItemKind::Sprite) {
      const auto& renderer = static_cast<const SpriteRenderer&>(*item.renderer);
      const Sprite& sprite = *renderer.sprite;
      const Vector2 size = sprite.bounds();
      // The pivot is a fraction of the size and sits at the local origin. Size (2, 1) with pivot
      // (0.5, 0.5) spans -1 to 1 and -0.5 to 0.5.
      const Vector2 min(-sprite.pivot.x * size.x, -sprite.pivot.y * size.y);
      const Vector2 max = min + size;
      Vector2 uvMin = sprite.uvMin(), uvMax = sprite.uvMax();
      // Flipping swaps texture coordinates and leaves the corners where they are.
      if (renderer.flipX) std::swap(uvMin.x, uvMax.x);
      if (renderer.flipY) std::swap(uvMin.y, uvMax.y);
      const Color32 color = Color32(renderer.color);
      const auto v = [&](float x, float y, float u, float w) {
        const Vector3 p = item.model.MultiplyPoint3x4(Vector3(x, y, 0.0f));
        return GlStreamVertex{p.x, p.y, p.z, u, w, color};
      };
      stream_.AddQuad(v(min.x, min.y, uvMin.x, uvMin.y), v(max.x, min.y, uvMax.x, uvMin.y),
                      v(max.x, max.y, uvMax.x, uvMax.y), v(min.x, max.y, uvMin.x, uvMax.y));
    } else {
      // The entry is sure to exist: GatherItems makes text items only for stored layouts, and none
      // is dropped until the next frame's layout. at() would throw otherwise.
      const TextLayoutCache& layout = textLayouts_.at(item.text);
      const float z = item.text->offsetZ;
      for (const GlyphQuad& quad : layout.quads) {
        const auto v = [&](float x, float y, float u, float w) {
          const Vector3 p = item.model.MultiplyPoint3x4(Vector3(x, y, z));
          return GlStreamVertex{p.x, p.y, p.z, u, w, quad.color};
        };
        stream_.AddQuad(v(quad.min.x, quad.min.y, quad.uvMin.x, quad.uvMin.y),
                        v(quad.max.x, quad.min.y, quad.uvMax.x, quad.uvMin.y),
                        v(quad.max.x, quad.max.y, quad.uvMax.x, quad.uvMax.y),
                        v(quad.min.x, quad.max.y, quad.uvMin.x, quad.uvMax.y));
      }
    }
    // Zero when each particle was too small to draw, and DrawStreamEntry then skips the entry.
    entry.indexCount = stream_.indices.size() - entry.firstIndex;
  }
  // One upload for all entries, which must be finished before the first of them is drawn.
  stream_.Upload();
}

// Uniform calls reach the program in use, so callers bind `program` first. Locations the program
// lacks are skipped.
void GlRenderBackend::SetObjectUniforms(GlProgram& program, const SceneItem& item) {
  if (program.modelLocation() >= 0) gl_.UniformMatrix4fv(program.modelLocation(), 1, GL_FALSE, item.model.data());
  if (program.normalMatrixLocation() >= 0) gl_.UniformMatrix3fv(program.normalMatrixLocation(), 1, GL_FALSE, item.normalMatrix);
  if (GpuSkinned(item) && program.bonesLocation() >= 0) {
    // The item's matrices lie next to each other, so a pointer to the first and the count are
    // enough.
    gl_.UniformMatrix4fv(program.bonesLocation(), item.boneCount, GL_FALSE,
                         bones_[static_cast<std::size_t>(item.boneStart)].data());
  }
  if (program.receiveShadowsLocation() >= 0) gl_.Uniform1f(program.receiveShadowsLocation(), item.receivesShadows ? 1.0f : 0.0f);
}

void GlRenderBackend::DrawElements(const GlMesh& mesh, int subMesh) {
  const SubMeshDescriptor& sub = mesh.subMeshes[static_cast<std::size_t>(subMesh)];
  // Leaves before binding, so an empty submesh neither changes state nor counts as a draw.
  if (sub.indexCount <= 0) return;
  state_.BindVertexArray(mesh.vertexArray);
  // GL takes the start as a byte offset into the index buffer: index 300 with 2-byte indices is
  // 600.
  gl_.DrawElements(GL_TRIANGLES, sub.indexCount, mesh.indexType,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(sub.indexStart) * static_cast<std::size_t>(mesh.indexSize)));
  ++stats_.drawCalls;
}

// Draws one submesh. The program is in use on both branches before the per-object uniforms are
// set.
void GlRenderBackend::DrawMeshEntry(const DrawEntry& entry, bool transparent) {
  GlProgram& program = *entry.program;
  if (entry.material != nullptr) {
    program.ApplyMaterial(entry.material, frame_, textures_, state_);
  } else {
    state_.UseProgram(program.id());
  }
  // The mirrored flag is passed along because a negative scale reverses the winding; without it
  // the wrong faces would be removed.
  state_.SetCull(program.cull(), entry.item->mirrored);
  state_.SetBlend(transparent);
  // Blended surfaces test depth but do not write it, so they do not hide other blended things
  // drawn after them.
  state_.SetDepth(true, !transparent);
  // Submeshes of one item drawn in succession with the same program send the matrices once.
  if (program.ClaimObject(entry.item)) SetObjectUniforms(program, *entry.item);
  DrawElements(*entry.item->mesh, entry.subMesh);
}

// Draws one entry's range of the shared stream. Relies on BuildStreamGeometry having filled and
// uploaded it for the current camera.
void GlRenderBackend::DrawStreamEntry(const DrawEntry& entry) {
  if (entry.indexCount == 0) return;
  GlProgram& program = *entry.program;
  program.ApplyMaterial(entry.material, frame_, textures_, state_);
  const SceneItem& item = *entry.item;
  // The picture comes from the sprite or the font, not from the material.
  GLuint texture = 0;
  if (item.kind == ItemKind::Sprite) {
    texture = textures_.Resolve(static_cast<const SpriteRenderer&>(*item.renderer).sprite->texture);
  } else if (item.kind == ItemKind::Text) {
    const TextLayoutCache& layout = textLayouts_.at(item.text);
    std::shared_ptr<Font> font = item.text->font ? item.text->font : Font::GetDefault();
    // The quads' texture coordinates fit only the font they were laid out with, so a different
    // font falls back to the white texture.
    texture = font && font.get() == layout.font ? textures_.Resolve(font->texture()) : textures_.white();
  } else if (!entry.material->mainTexture()) {
    texture = textures_.particle();
  }
  // Must follow ApplyMaterial, which may have bound the material's own picture to the same unit.
  // Zero here means that picture is kept.
  if (texture != 0) state_.BindTexture(kGlMainTextureUnit, GL_TEXTURE_2D, texture);
  // The vertices are in world space already, so a default item supplies the matrices. The shared
  // token lets successive stream draws on a program skip setting them again.
  if (program.ClaimObject(&kGlWorldSpaceObject)) SetObjectUniforms(program, SceneItem{});
  // Flat quads can be seen from behind or through a negative scale, so both sides are drawn.
  state_.SetCull(GlCull::None);
  state_.SetBlend(true);
  state_.SetDepth(true, false);
  stream_.Draw(entry.firstIndex, entry.indexCount);
  ++stats_.drawCalls;
}

// Draws the sky in one of two modes: six face textures when the material has at least one of them,
// otherwise a gradient of top, horizon and bottom colours.
void GlRenderBackend::DrawSkybox(const Material& skybox, const Matrix4x4& viewProjection) {
  GlProgram& program = shaders_->skybox();
  state_.UseProgram(program.id());
  // The inverse leads from clip space back to the world, which gives a view direction for a pixel.
  gl_.UniformMatrix4fv(program.Uniform("uInverseViewProjection"), 1, GL_FALSE, viewProjection.inverse().data());

  static const char* const kFaces[6] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
  static const char* const kSamplers[6] = {"uFaceFront", "uFaceBack", "uFaceLeft", "uFaceRight", "uFaceUp", "uFaceDown"};
  bool faces = false;
  for (const char* face : kFaces) faces |= skybox.GetTexture(face) != nullptr;
  const float exposure = skybox.HasProperty("_Exposure") ? skybox.GetFloat("_Exposure") : 1.0f;
  if (faces) {
    gl_.Uniform1i(program.Uniform("uSkyMode"), 1);
    // The exposure travels in the fourth component in both modes, so the tint's own alpha is not
    // used.
    const Color tint = skybox.HasProperty("_Tint") ? skybox.GetColor("_Tint") : Color(0.5f, 0.5f, 0.5f, 0.5f);
    gl_.Uniform4f(program.Uniform("uSkyTint"), tint.r, tint.g, tint.b, exposure);
    for (int i = 0; i < 6; ++i) {
      // Units 1 to 6, clear of the main texture at 0 and the shadow map at 7. Materials use these
      // units as well, but ApplyMaterial binds its textures again on every call.
      const int unit = 1 + i;
      gl_.Uniform1i(program.Uniform(kSamplers[i]), unit);
      state_.BindTexture(unit, GL_TEXTURE_2D, textures_.Resolve(skybox.GetTexture(kFaces[i])));
    }
  } else {
    // Defaults that remain for whichever colours the material does not name.
    Color top(0.35f, 0.55f, 0.9f), bottom(0.37f, 0.35f, 0.34f);
    Color horizon;
    bool hasHorizon = false;
    if (skybox.shaderName() == "Skybox/Procedural") {
      // The tint's neutral grey gives a clear blue sky, as the original's scattering does.
      const Color tint = skybox.HasProperty("_SkyTint") ? skybox.GetColor("_SkyTint") : Color(0.5f, 0.5f, 0.5f);
      // The neutral 0.5 grey becomes (0.35, 0.55, 1.0), and the horizon is that colour moved 55
      // percent towards white, about (0.71, 0.80, 1.0).
      top = Color(tint.r * 0.7f, tint.g * 1.1f, tint.b * 2.0f);
      FirstColor(skybox, {"_GroundColor"}, bottom);
      horizon = Color::Lerp(top, Color::white, 0.55f);
      hasHorizon = true;
    } else {
      FirstColor(skybox, {"_SkyColor", "_TopColor", "_Color1", "_SkyTint", "_Color", "_Tint"}, top);
      FirstColor(skybox, {"_GroundColor", "_BottomColor", "_Color2"}, bottom);
      hasHorizon = FirstColor(skybox, {"_HorizonColor", "_MiddleColor", "_EquatorColor", "_Color3"}, horizon);
    }
    // Halfway between the two ends; with the default colours this is (0.36, 0.45, 0.62).
    if (!hasHorizon) horizon = Color::Lerp(top, bottom, 0.5f);
    gl_.Uniform1i(program.Uniform("uSkyMode"), 0);
    gl_.Uniform4f(program.Uniform("uSkyTop"), top.r, top.g, top.b, 1.0f);
    gl_.Uniform4f(program.Uniform("uSkyHorizon"), horizon.r, horizon.g, horizon.b, 1.0f);
    gl_.Uniform4f(program.Uniform("uSkyBottom"), bottom.r, bottom.g, bottom.b, 1.0f);
    // White, because the gradient colours already contain the material's tint.
    gl_.Uniform4f(program.Uniform("uSkyTint"), 1.0f, 1.0f, 1.0f, exposure);
  }
  // A sky placed at the far plane has the same depth as a cleared pixel, which a strict less-than
  // test would reject. Depth is not written, so later draws still compare with the scene.
  state_.SetDepth(true, false, GL_LEQUAL);
  state_.SetBlend(false);
  state_.SetCull(GlCull::None);
  // The draw reads no attributes, but a vertex array still has to be bound, and using this one
  // avoids touching a mesh's.
  state_.BindVertexArray(emptyVertexArray_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

}  // namespace engine
