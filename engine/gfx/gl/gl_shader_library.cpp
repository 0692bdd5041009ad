/*
 * Turns shader sources into GL programs and picks a shader for a material's shader name. ForShader
 * resolves a name to a GlShader, whose Program compiles the requested variant on demand and hands
 * out the fallback's program if that fails. The constructor builds the fallback first, because the
 * later steps rely on it, then the other built-ins, then what the registry holds. Registering a
 * name again destroys the earlier GlShader, so references from ForShader and Program must not be
 * kept across Register or ReadRegistry.
 */
#include "engine/gfx/gl/gl_shader_library.h"

#include <stdexcept>

#include "engine/core/debug.h"
#include "engine/gfx/gl/gl_shader_registry.h"
#include "engine/gfx/gl/gl_shader_sources.h"

namespace engine {
namespace {

// The first lines of every stage: the one place where desktop GLSL 3.30 and GLSL ES 3.00
// differ for our shaders. ES has no default float precision in the fragment stage and none at
// all for shadow samplers; highp everywhere keeps the frame block's members the same type in
// both stages (a link error otherwise) and the pictures the same as on the desktop.
std::string Version(const GlApi& gl) {
  // GLSL wants #version ahead of everything else, so this text has to open the joined source.
  if (!gl.es) return "#version 330 core\n#define MARUDO_GLES 0\n";
  return "#version 300 es\n#define MARUDO_GLES 1\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view LastPart(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Comes before the preludes, which test these macros with #if.
std::string Header(const GlApi& gl, GlVariant variant) {
  std::string header = Version(gl);
  header += "#define MARUDO_SKINNED ";
  header += variant.skinned ? "1\n" : "0\n";
  header += "#define MARUDO_SHADOWS ";
  header += std::to_string(variant.shadows);
  header += "\n";
  return header;
}

std::unique_ptr<GlProgram> BuildOrThrow(const GlApi& gl, GlStateCache& state, const std::string& name,
                                        const std::string& vertex, const std::string& fragment) {
  std::string error;
  auto program = GlProgram::Build(gl, state, name, vertex, fragment, GlCull::None, error);
  if (!program) {
    throw std::runtime_error("GlRenderBackend: the built-in '" + name + "' program does not build on this driver: " +
                             error);
  }
  return program;
}

}  // namespace

// The order matters: macros first, then the frame block, then the prelude that reads both, then
// the shader's own body that calls the prelude's functions.
std::unique_ptr<GlProgram> GlShader::Compile(GlVariant variant, std::string& error) const {
  const std::string header = Header(library_.gl_, variant);
  std::string vertex = header;
  vertex += glsl::kFrameBlock;
  vertex += glsl::kVertexPrelude;
  vertex += source_.vertex;
  std::string fragment = header;
  fragment += glsl::kFrameBlock;
  fragment += glsl::kFragmentPrelude;
  fragment += source_.fragment;
  return GlProgram::Build(library_.gl_, library_.state_, name_, vertex, fragment, source_.cull, error);
}

GlProgram& GlShader::Program(GlVariant variant) {
  // Skinned with soft shadows gives 3 + 2 = 5, the last of the six slots; a shadows value above 2
  // would run into another variant or past the array.
  const auto index = static_cast<std::size_t>(variant.index());
  if (programs_[index]) return *programs_[index];
  // A variant that failed once is not compiled again, which would otherwise happen on every draw.
  if (!broken_[index]) {
    std::string error;
    programs_[index] = Compile(variant, error);
    if (programs_[index]) return *programs_[index];
    broken_[index] = true;
    library_.ReportFailure(*this, error);
  }
  // The fallback cannot stand in for itself; without this test the call below would recurse
  // forever.
  if (this == library_.fallback_.get()) {
    throw std::runtime_error("GlRenderBackend: the fallback program does not build on this driver");
  }
  // The same variant is asked for, so a skinned mesh is still placed by its bones when it draws
  // magenta.
  return library_.fallback().Program(variant);
}

void GlShader::Forget() {
  for (auto& program : programs_) {
    if (!program) continue;
    program->ForgetMaterial();
    program->ForgetObject();
  }
}

GlShaderLibrary::GlShaderLibrary(const GlApi& gl, GlStateCache& state) : gl_(gl), state_(state) {
  const std::string shadowVertex(glsl::kShadowVertex);
  // GlShader's constructor is private, open to this class as a friend, so make_unique cannot be
  // used here.
  fallback_.reset(new GlShader(*this, "Hidden/Fallback", {shadowVertex, std::string(glsl::kFallbackFragment), GlCull::None}));
  shadow_.reset(new GlShader(*this, "Hidden/ShadowCaster", {shadowVertex, std::string(glsl::kShadowFragment), GlCull::None}));
  // Built now, so a context that cannot run the backend fails here rather than mid-frame.
  fallback_->Program({});
  shadow_->Program({});
  // Built without the variant macros and the vertex prelude: this stage declares its own inputs
  // and has no skinned form.
  instancedShadow_ = BuildOrThrow(gl, state, "Hidden/ShadowCasterInstanced",
                                  Version(gl) + std::string(glsl::kFrameBlock) + std::string(glsl::kShadowInstancedVertex),
                                  Version(gl) + std::string(glsl::kShadowFragment));
  skybox_ = BuildOrThrow(gl, state, "Hidden/Skybox",
                         Version(gl) + std::string(glsl::kFrameBlock) + std::string(glsl::kSkyboxVertex),
                         Version(gl) + std::string(glsl::kSkyboxFragment));
  Register("Standard", GlShaderSource::StandardSurface(glsl::kStandardFinish));
  Register("Unlit", {{}, std::string(glsl::kUnlitFragment), GlCull::Back});
  // Read last, so a registration named "Standard" or "Unlit" replaces the built-in one.
  ReadRegistry();
}

GlShaderLibrary::~GlShaderLibrary() = default;

bool GlShaderLibrary::Register(const std::string& name, const GlShaderSource& source) {
  GlShaderSource complete = source;
  if (complete.vertex.empty()) complete.vertex = glsl::kSurfaceVertex;
  std::unique_ptr<GlShader> shader(new GlShader(*this, name, std::move(complete)));
  GlShader& registered = *shader;
  shaders_[name] = std::move(shader);
  // Cached names may point at the shader just destroyed, or may now match the new name better than
  // the default they got.
  resolved_.clear();
  // The result is not needed: the call compiles the rigid, shadowless variant and sets failed_ if
  // that does not build.
  registered.Program({});
  return !registered.failed();
}

void GlShaderLibrary::ReadRegistry() {
  if (registryGeneration_ == GlShaderRegistry::generation()) return;
  for (const GlShaderRegistry::Registration& registration : GlShaderRegistry::Since(registryGeneration_)) {
    Register(registration.name, registration.source);
  }
  registryGeneration_ = GlShaderRegistry::generation();
}

void GlShaderLibrary::ReportFailure(GlShader& shader, const std::string& error) {
  // The flag belongs to the shader, not the variant, so a second broken variant is not logged.
  if (shader.failed_) return;
  shader.failed_ = true;
  Debug::LogError("GlRenderBackend: shader '" + shader.name() + "' did not build and draws magenta until its source is fixed: " +
                  error);
}

void GlShaderLibrary::ForgetAll() {
  fallback_->Forget();
  shadow_->Forget();
  for (GlProgram* program : {instancedShadow_.get(), skybox_.get()}) {
    program->ForgetMaterial();
    program->ForgetObject();
  }
  for (auto& [name, shader] : shaders_) shader->Forget();
}

GlShader* GlShaderLibrary::Find(std::string_view name) {
  auto found = shaders_.find(std::string(name));
  return found != shaders_.end() ? found->second.get() : nullptr;
}

GlShader& GlShaderLibrary::ForShader(std::string_view shaderName) {
  const std::string key(shaderName);
  auto cached = resolved_.find(key);
  if (cached != resolved_.end()) return *cached->second;

  GlShader* shader = Find(shaderName);
  if (shader == nullptr) {
    const std::string_view last = LastPart(shaderName);
    // A name without a slash is its own last part, and looking it up twice would gain nothing.
    if (last != shaderName) shader = Find(last);
  }
  if (shader == nullptr) {
    // "Mobile/Particles/Additive", with neither the full name nor "Additive" registered, ends up
    // here and draws with "Unlit". The prefixes are case-sensitive.
    const bool unlit = StartsWith(shaderName, "Unlit/") || StartsWith(shaderName, "UI/") ||
                       StartsWith(shaderName, "Sprites/") || StartsWith(shaderName, "GUI/") ||
                       StartsWith(shaderName, "Particles/") || StartsWith(shaderName, "Legacy Shaders/Particles/") ||
                       StartsWith(shaderName, "Mobile/Particles/");
    shader = Find(unlit ? "Unlit" : "Standard");
  }
  if (shader == nullptr) shader = fallback_.get();
  resolved_.emplace(key, shader);
  return *shader;
}

}  // namespace engine
