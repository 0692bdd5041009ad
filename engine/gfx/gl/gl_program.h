#pragma once
// One linked GLSL program and what the renderer sets on it: the per-object uniforms at fixed
// names, and the material's values. Material values reach the shader by property name: a
// uniform named like the property ("_Color", "_Glossiness", a sampler "_MainTex" with its
// "_MainTex_ST" scale and offset) receives the material's value, or the shader's declared
// default when the material lacks it, so a flag set by game code shows at once and a
// material without it never inherits the previous material's value.
//
// Numbers are read as float uniforms (int properties included), colours and vectors as vec4.
// Needs the context current for its whole life.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/vector4.h"
#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/gl/gl_cull.h"
#include "engine/gfx/gl/gl_state_cache.h"
#include "engine/render/material.h"

namespace engine {

class GlTextureCache;

// Vertex attribute locations shared by every program, so that one vertex array serves all.
namespace GlAttribute {
inline constexpr GLuint kPosition = 0;
inline constexpr GLuint kNormal = 1;
inline constexpr GLuint kUV = 2;
inline constexpr GLuint kColor = 3;
inline constexpr GLuint kBoneIndices = 4;
inline constexpr GLuint kBoneWeights = 5;
// Instanced draws: the model matrix's four columns at 6 to 9, one per instance.
inline constexpr GLuint kInstanceModel = 6;
}  // namespace GlAttribute

inline constexpr int kGlMaxBones = 48;        // uBones in the vertex prelude
inline constexpr int kGlShadowMapUnit = 7;    // uShadowMap
inline constexpr int kGlMainTextureUnit = 0;  // _MainTex
inline constexpr GLuint kGlFrameBlockBinding = 0;
// The object token of geometry already in world space (identity model matrix).
inline constexpr char kGlWorldSpaceObject = 0;

class GlProgram {
 public:
  // Null on failure, with the driver's compile or link log in `error`.
  static std::unique_ptr<GlProgram> Build(const GlApi& gl, GlStateCache& state, std::string name,
                                          const std::string& vertexSource, const std::string& fragmentSource,
                                          GlCull cull, std::string& error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  const std::string& name() const { return name_; }
  GLuint id() const { return program_; }
  // Face culling for opaque draws; transparent draws keep it too.
  GlCull cull() const { return cull_; }

  // -1 when the program has no such active uniform. Looked up once per name.
  GLint Uniform(std::string_view uniformName);

  // Per-object uniforms of the vertex prelude.
  GLint modelLocation() const { return model_; }
  GLint normalMatrixLocation() const { return normalMatrix_; }
  GLint bonesLocation() const { return bones_; }
  GLint receiveShadowsLocation() const { return receiveShadows_; }

  // Sets the material's values (null: the shader's defaults) and binds its textures. Skips
  // the uniforms when the same material, unchanged, was applied last on this program in
  // this frame; textures are re-bound every time since other programs share the units.
  void ApplyMaterial(const Material* material, std::int64_t frame, GlTextureCache& textures, GlStateCache& state);
  // The next ApplyMaterial sets everything (after uniforms were set by hand).
  void ForgetMaterial() { appliedMaterial_ = nullptr; }

  // Per-object uniforms are set only when the object drawn changes on this program: true
  // when `object` differs from the last one claimed (the caller then sets them).
  bool ClaimObject(const void* object) {
    if (object == appliedObject_) return false;
    appliedObject_ = object;
    return true;
  }
  void ForgetObject() { appliedObject_ = nullptr; }

 private:
  struct MaterialUniform {
    std::string property;
    MaterialPropertyType type = MaterialPropertyType::Float;
    GLint location = -1;
    Vector4 fallback;
    int unit = -1;             // textures
    GLint scaleOffset = -1;    // textures: <name>_ST
  };

  GlProgram(const GlApi& gl, std::string name, GLuint program, GlCull cull);
  void FindMaterialUniforms(GlStateCache& state);

  const GlApi& gl_;
  std::string name_;
  GLuint program_ = 0;
  GlCull cull_ = GlCull::Back;
  GLint model_ = -1;
  GLint normalMatrix_ = -1;
  GLint bones_ = -1;
  GLint receiveShadows_ = -1;
  std::unordered_map<std::string, GLint> uniforms_;
  std::vector<MaterialUniform> materialUniforms_;

  const void* appliedObject_ = nullptr;
  const Material* appliedMaterial_ = nullptr;
  std::uint64_t appliedVersion_ = 0;
  std::int64_t appliedFrame_ = -1;
  struct BoundTexture {
    int unit = 0;
    GLuint texture = 0;
  };
  std::vector<BoundTexture> appliedTextures_;
};

}  // namespace engine
