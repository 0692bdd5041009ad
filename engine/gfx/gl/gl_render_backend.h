#pragma once
// The OpenGL backend, on a 3.3 core or an ES 3.0 context alike: draws the render model and the canvases into the current
// context's default framebuffer, sized as Screen (the host keeps Screen equal to the
// window's drawable).
//
// A frame: cameras that draw into a RenderTexture first, then the screen cameras, each in
// increasing depth. Per camera: the directional light's shadow map fitted to the camera's
// view within RenderSettings::shadowDistance (rigid casters of one mesh in one instanced
// draw); the clear (sky box, colour, depth or nothing); opaque renderers by program, then
// near to far so hidden surfaces are rejected before shading; the sky box behind them
// (drawn after, so covered pixels cost nothing); then everything
// transparent back to front (meshes in transparent queues, particles as camera-facing
// billboards, sprites, 3D text); world-space canvases with the main camera. The screen-space
// UI goes on top of everything last.
//
// Render textures: a camera's target is a framebuffer with its own GL colour texture, and
// whatever samples the render texture's colour buffer this frame (a RawImage, a material)
// samples that texture directly, with no read-back. The CPU pixels of a render texture a
// camera draws into are therefore not updated; a video player's render texture (no camera)
// is uploaded from its pixels like any texture.
//
// Lighting is the one directional light (RenderSettings::sun, else the brightest) with the
// ambient colour; point and spot lights and fog are not drawn. Particles follow their
// renderer's billboard, stretched, horizontal or vertical mode (mesh particles draw as
// billboards). Skinned meshes are skinned on the GPU up to 48 bones, on the CPU beyond.
//
// Errors never stop a frame: a shader that does not build and a texture that cannot be
// uploaded draw magenta, each with one logged error; a renderer without a material draws
// magenta too, as in the original engine.
//
// Main thread, with the context current for the backend's whole life.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/matrix4x4.h"
#include "engine/gfx/gl/gl_frame_block.h"
#include "engine/gfx/gl/gl_mesh_cache.h"
#include "engine/gfx/gl/gl_render_target_cache.h"
#include "engine/gfx/gl/gl_shader_library.h"
#include "engine/gfx/gl/gl_shadow_map.h"
#include "engine/gfx/gl/gl_state_cache.h"
#include "engine/gfx/gl/gl_stream_buffer.h"
#include "engine/gfx/gl/gl_texture_cache.h"
#include "engine/gfx/gl/gl_ui_pass.h"
#include "engine/gfx/render_backend.h"
#include "engine/render/text/text_layout.h"

namespace engine {

class Camera;
class Light;
class Material;
class Renderer;
class SkinnedMeshRenderer;
class TextMesh;

struct GlRenderBackendSettings {
  // Texels a side of the directional shadow map; 0 turns shadows off. 1024 keeps a crowded
  // round interactive on a software rasteriser, and the soft filter hides the texels.
  int shadowMapSize = 1024;
};

// What the last frame cost, for benchmarks and tests.
struct GlFrameStats {
  int cameras = 0;
  int drawCalls = 0;        // scene draws of every camera, sky boxes included
  int shadowDrawCalls = 0;  // into the shadow map
  int uiDrawCalls = 0;
  int culled = 0;           // renderers outside a camera's view
};

class GlRenderBackend : public IRenderBackend {
 public:
  // Throws std::runtime_error when the context cannot run the backend at all (no program
  // builds, no usable framebuffer).
  explicit GlRenderBackend(const GlApi& gl, GlRenderBackendSettings settings = {});
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  void Render(Scene& scene) override;
  std::string_view name() const override { return "opengl"; }

  GlShaderLibrary& shaders() { return *shaders_; }
  const GlFrameStats& lastFrame() const { return stats_; }

 private:
  enum class ItemKind { Mesh, Particles, Sprite, Text };
  struct SceneItem {
    ItemKind kind = ItemKind::Mesh;
    Renderer* renderer = nullptr;
    TextMesh* text = nullptr;
    const GlMesh* mesh = nullptr;
    Matrix4x4 model = Matrix4x4::identity;
    float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool mirrored = false;
    Bounds bounds;
    int layer = 0;
    bool visible = true;
    bool castsShadows = false;
    bool twoSidedShadows = false;
    bool receivesShadows = true;
    int boneStart = -1;  // into bones_, for skinning on the GPU
    int boneCount = 0;
    const Material* firstMaterial = nullptr;
  };
  struct DrawEntry {
    const SceneItem* item = nullptr;
    const Material* material = nullptr;
    GlProgram* program = nullptr;
    int subMesh = 0;
    int queue = 0;
    float depth = 0.0f;
    std::size_t firstIndex = 0;  // stream kinds: range in the camera's stream buffer
    std::size_t indexCount = 0;
  };
  struct TextLayoutCache {
    std::string text;
    const Font* font = nullptr;
    std::uint64_t atlasGeneration = 0;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    float characterSize = 0.0f;
    float lineSpacing = 0.0f;
    int anchor = 0;
    int alignment = 0;
    bool richText = false;
    Color color;
    float offsetZ = 0.0f;
    std::vector<GlyphQuad> quads;  // in the text mesh's local space (world units before its transform)
    Bounds localBounds;
    std::int64_t seenFrame = 0;
  };

  void GatherItems(Scene& scene);
  void AddRenderer(Renderer& renderer);
  void AddSkinned(SkinnedMeshRenderer& renderer, SceneItem& item);
  void LayoutTextMeshes(Scene& scene);
  // True when laying out grew a font atlas (texts laid out earlier are then stale).
  bool LayoutTextMeshesOnce(Scene& scene);
  const Light* MainLight(Scene& scene) const;
  void RenderCamera(Camera& camera, bool& drewScreen);
  void RenderShadowMap(const ShadowFit& fit);
  void CollectEntries(const Camera& camera, const Matrix4x4& viewProjection);
  void BuildStreamGeometry(const Camera& camera);
  void DrawMeshEntry(const DrawEntry& entry, bool transparent);
  void DrawStreamEntry(const DrawEntry& entry);
  void DrawSkybox(const Material& skybox, const Matrix4x4& viewProjection);
  void SetObjectUniforms(GlProgram& program, const SceneItem& item);
  // Skinned by bone matrices in the vertex stage (the skinned program variant).
  static bool GpuSkinned(const SceneItem& item);
  void DrawElements(const GlMesh& mesh, int subMesh);

  const GlApi& gl_;
  GlRenderBackendSettings settings_;
  GlStateCache state_;
  GlTextureCache textures_;
  GlMeshCache meshes_;
  GlRenderTargetCache targets_;
  std::unique_ptr<GlShaderLibrary> shaders_;
  std::unique_ptr<GlShadowMap> shadowMap_;
  GlFrameBlock frameBlock_;
  GlStreamBuffer stream_;
  GlUiPass ui_;
  GLuint emptyVertexArray_ = 0;
  GLuint instanceBuffer_ = 0;
  std::vector<Matrix4x4> instances_;

  std::shared_ptr<Material> defaultSprite_;
  std::shared_ptr<Material> defaultParticle_;
  std::shared_ptr<Material> defaultText_;

  std::int64_t frame_ = 0;
  float time_ = 0.0f;
  const Light* light_ = nullptr;
  int shadowMode_ = 0;  // of the camera being drawn: 0 none, 1 hard, 2 soft
  std::vector<SceneItem> items_;
  std::vector<Matrix4x4> bones_;
  std::vector<const SceneItem*> casters_;
  std::vector<DrawEntry> opaque_;
  std::vector<DrawEntry> transparent_;
  std::vector<Camera*> cameras_;
  std::unordered_map<const SkinnedMeshRenderer*, std::pair<std::shared_ptr<Mesh>, std::int64_t>> baked_;
  std::unordered_map<const TextMesh*, TextLayoutCache> textLayouts_;
  GlFrameStats stats_;
};

}  // namespace engine
