/*
 * Compiles and links a vertex and fragment shader pair, works out once which material properties
 * the linked program reads, and then feeds it material values and textures at draw time. Build
 * drives the set-up: both stages, the link, the fixed uniform names, then FindMaterialUniforms,
 * which fills the list that ApplyMaterial later walks. Uniform calls act on the program in use, so
 * both of those methods bind the program through the shared state cache first. Locations of -1
 * mean the linker found no such active uniform.
 */
#include "engine/gfx/gl/gl_program.h"

#include "engine/gfx/gl/gl_texture_cache.h"
#include "engine/render/shader.h"

namespace engine {
namespace {

// Returns the shader name, which the caller must delete, or 0 with `error` filled in. On failure
// the shader object is deleted here, so the caller has nothing to release.
GLuint CompileStage(const GlApi& gl, GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = gl.CreateShader(stage);
  const char* text = source.c_str();
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero and is 0 when there is no log. One byte is the
  // minimum, so data() has room for the terminator.
  std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + log;
  gl.DeleteShader(shader);
  return 0;
}

// `fallback` holds a number in x, or a colour or vector in all four components. Textures leave it
// unused.
struct CommonUniform {
  const char* name;
  MaterialPropertyType type;
  Vector4 fallback;
};

// Properties the built-in programs read, with what a material that lacks one is drawn with.
// Any other shader's properties come from its declaration (Shader::Declare).
const CommonUniform kCommonUniforms[] = {
    {"_Color", MaterialPropertyType::Color, Vector4(1, 1, 1, 1)},
    {"_MainTex", MaterialPropertyType::Texture, Vector4()},
    {"_EmissionColor", MaterialPropertyType::Color, Vector4(0, 0, 0, 0)},
    {"_Glossiness", MaterialPropertyType::Float, Vector4(0.3f, 0, 0, 0)},
};

// Range properties travel as plain floats, and so does a value outside the enumeration, because
// both fall through to the last return.
MaterialPropertyType FromShaderType(ShaderPropertyType type) {
  switch (type) {
    case ShaderPropertyType::Color: return MaterialPropertyType::Color;
    case ShaderPropertyType::Vector: return MaterialPropertyType::Vector;
    case ShaderPropertyType::Texture: return MaterialPropertyType::Texture;
    case ShaderPropertyType::Int: return MaterialPropertyType::Int;
    case ShaderPropertyType::Float:
    case ShaderPropertyType::Range: break;
  }
  return MaterialPropertyType::Float;
}

// Tells whether a declared property's default is read from its vector or from its single float.
bool IsVector(MaterialPropertyType type) {
  return type == MaterialPropertyType::Color || type == MaterialPropertyType::Vector;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(const GlApi& gl, GlStateCache& state, std::string name,
                                            const std::string& vertexSource, const std::string& fragmentSource,
                                            GlCull cull, std::string& error) {
  const GLuint vertex = CompileStage(gl, GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) return nullptr;
  const GLuint fragment = CompileStage(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    // The vertex stage has already compiled by now and would leak without this.
    gl.DeleteShader(vertex);
    return nullptr;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.LinkProgram(program);
  // A shader that is still attached is merely marked for deletion, so both are detached first. The
  // linked program keeps its own executable and no longer needs them.
  gl.DetachShader(program, vertex);
  gl.DetachShader(program, fragment);
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    error = "link: " + log;
    gl.DeleteProgram(program);
    return nullptr;
  }
  // From here the object owns the program and its destructor deletes it, so no later step has to
  // clean up.
  std::unique_ptr<GlProgram> built(new GlProgram(gl, std::move(name), program, cull));
  // A program that does not use the block has no index for it, and binding GL_INVALID_INDEX would
  // be a GL error.
  const GLuint frameBlock = gl.GetUniformBlockIndex(program, "Frame");
  if (frameBlock != GL_INVALID_INDEX) gl.UniformBlockBinding(program, frameBlock, kGlFrameBlockBinding);
  built->FindMaterialUniforms(state);
  return built;
}

GlProgram::GlProgram(const GlApi& gl, std::string name, GLuint program, GlCull cull)
    : gl_(gl), name_(std::move(name)), program_(program), cull_(cull) {
  // Missing names give -1, which the code that sets per-object values tests before each call.
  model_ = Uniform("uModel");
  normalMatrix_ = Uniform("uNormalMatrix");
  bones_ = Uniform("uBones");
  receiveShadows_ = Uniform("uReceiveShadows");
}

GlProgram::~GlProgram() { gl_.DeleteProgram(program_); }

GLint GlProgram::Uniform(std::string_view uniformName) {
  std::string key(uniformName);
  // A result of -1 is cached as well, so asking again for an absent uniform costs no driver call.
  auto found = uniforms_.find(key);
  if (found != uniforms_.end()) return found->second;
  const GLint location = gl_.GetUniformLocation(program_, key.c_str());
  uniforms_.emplace(std::move(key), location);
  return location;
}

void GlProgram::FindMaterialUniforms(GlStateCache& state) {
  // Adds a property or, when it is already listed, replaces its type and fallback. The built-in
  // list goes in first and the declared shader second, so a declared default wins: a declared
  // _Glossiness of 0.8 replaces 0.3.
  auto add = [&](const std::string& property, MaterialPropertyType type, Vector4 fallback) {
    for (MaterialUniform& existing : materialUniforms_) {
      if (existing.property == property) {
        existing.type = type;
        existing.fallback = fallback;
        return;
      }
    }
    MaterialUniform uniform;
    uniform.property = property;
    uniform.type = type;
    uniform.fallback = fallback;
    uniform.location = Uniform(property);
    // A property the program does not read is dropped here, so ApplyMaterial spends no time on it.
    if (uniform.location < 0) return;
    if (type == MaterialPropertyType::Texture) uniform.scaleOffset = Uniform(property + "_ST");
    materialUniforms_.push_back(std::move(uniform));
  };
  for (const CommonUniform& common : kCommonUniforms) add(common.name, common.type, common.fallback);
  // A declared shader of the same name says what else its materials carry, and the defaults.
  if (auto declared = Shader::Find(name_)) {
    for (const ShaderProperty& property : declared->properties) {
      const MaterialPropertyType type = FromShaderType(property.type);
      // A single number is stored in x, where ApplyMaterial looks for it.
      add(property.name, type, IsVector(type) ? property.defaultVector : Vector4(property.defaultFloat, 0, 0, 0));
    }
  }

  // Uniform1i writes to the program in use, so this must come before the sampler units are set.
  state.UseProgram(program_);
  // The main texture has unit 0 and the shadow map unit 7, which leaves 1 to 6 for other samplers
  // in list order.
  int nextUnit = kGlMainTextureUnit + 1;
  for (MaterialUniform& uniform : materialUniforms_) {
    if (uniform.type != MaterialPropertyType::Texture) continue;
    if (uniform.property == "_MainTex") {
      uniform.unit = kGlMainTextureUnit;
    } else if (nextUnit < kGlShadowMapUnit) {
      uniform.unit = nextUnit++;
    } else {
      // With units 1 to 6 taken, the sampler keeps unit -1 and ApplyMaterial passes over it.
      continue;
    }
    gl_.Uniform1i(uniform.location, uniform.unit);
  }
  if (const GLint shadowMap = Uniform("uShadowMap"); shadowMap >= 0) gl_.Uniform1i(shadowMap, kGlShadowMapUnit);
}

void GlProgram::ApplyMaterial(const Material* material, std::int64_t frame, GlTextureCache& textures,
                              GlStateCache& state) {
  state.UseProgram(program_);
  // A null material does not count as unchanged, because null is also what ForgetMaterial stores.
  // The frame number is part of the test, so textures are resolved again at least once per frame
  // in which the material is drawn.
  const bool same = material != nullptr && material == appliedMaterial_ && material->version() == appliedVersion_ &&
                    frame == appliedFrame_;
  if (!same) {
    appliedTextures_.clear();
    for (const MaterialUniform& uniform : materialUniforms_) {
      const bool has = material != nullptr && material->HasProperty(uniform.property);
      switch (uniform.type) {
        case MaterialPropertyType::Float:
        case MaterialPropertyType::Int:
          gl_.Uniform1f(uniform.location, has ? material->GetFloat(uniform.property) : uniform.fallback.x);
          break;
        case MaterialPropertyType::Color:
        case MaterialPropertyType::Vector: {
          const Vector4 v = has ? material->GetVector(uniform.property) : uniform.fallback;
          gl_.Uniform4f(uniform.location, v.x, v.y, v.z, v.w);
          break;
        }
        case MaterialPropertyType::Texture: {
          if (uniform.unit < 0) break;
          const std::shared_ptr<Texture2D> texture = has ? material->GetTexture(uniform.property) : nullptr;
          // The resolved names are remembered, so a repeated call can bind them without asking the
          // material or the texture cache.
          appliedTextures_.push_back({uniform.unit, textures.Resolve(texture)});
          if (uniform.scaleOffset >= 0) {
            // Without the property the shader gets (1, 1, 0, 0): full scale and no offset.
            const Vector2 scale = has ? material->GetTextureScale(uniform.property) : Vector2(1.0f, 1.0f);
            const Vector2 offset = has ? material->GetTextureOffset(uniform.property) : Vector2();
            gl_.Uniform4f(uniform.scaleOffset, scale.x, scale.y, offset.x, offset.y);
          }
          break;
        }
      }
    }
    appliedMaterial_ = material;
    appliedVersion_ = material != nullptr ? material->version() : 0;
    appliedFrame_ = frame;
  }
  for (const BoundTexture& bound : appliedTextures_) state.BindTexture(bound.unit, GL_TEXTURE_2D, bound.texture);
}

}  // namespace engine
