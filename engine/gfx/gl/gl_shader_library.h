#pragma once
// The programs materials are drawn with, and the rule that picks one for a material's shader
// name.
//
// Built in: "Standard" (lit: directional light, ambient, shadows, a soft highlight, emission)
// and "Unlit" (colour times texture times vertex colour: UI, sprites, text, particles). Content
// adds its own by name (GlShaderRegistry); they are read when the library is made and at the
// start of every frame.
//
// Names map to shaders as follows: the exact name first; then by the last path part
// ("Game/Glass" draws as a registered "Glass"); names under "Unlit/", "UI/", "Sprites/",
// "GUI/", "Particles/" and "Legacy Shaders/Particles/" draw unlit; anything else draws lit as
// "Standard".
//
// Each shader is compiled in variants, on first use: rigid or skinned, and without, with hard
// or with soft shadows (the macros MARUDO_SKINNED 0/1 and MARUDO_SHADOWS 0/1/2). A software
// rasteriser runs both sides of every branch, so work a draw does not need must be left out
// at compile time rather than skipped by a uniform.
//
// Register() adds or replaces a shader in this library only (tests). A shader that does not
// compile or link draws with the magenta fallback, with one logged error naming it and the
// driver's message.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/gfx/gl/gl_api.h"
#include "engine/gfx/gl/gl_program.h"
#include "engine/gfx/gl/gl_shader_source.h"
#include "engine/gfx/gl/gl_state_cache.h"

namespace engine {

// The compile-time switches of a draw.
struct GlVariant {
  bool skinned = false;
  int shadows = 0;  // 0 none, 1 hard, 2 soft

  int index() const { return (skinned ? 3 : 0) + shadows; }
};

class GlShaderLibrary;

// One shader's sources and its compiled variants.
class GlShader {
 public:
  static constexpr int kVariants = 6;

  const std::string& name() const { return name_; }
  // The program for these switches: compiled on first use; the fallback's when it fails.
  GlProgram& Program(GlVariant variant);
  bool failed() const { return failed_; }
  // The next draw of every variant sets its material and object uniforms again.
  void Forget();

 private:
  friend class GlShaderLibrary;
  GlShader(GlShaderLibrary& library, std::string name, GlShaderSource source)
      : library_(library), name_(std::move(name)), source_(std::move(source)) {}
  // Null with the driver's message in error.
  std::unique_ptr<GlProgram> Compile(GlVariant variant, std::string& error) const;

  GlShaderLibrary& library_;
  std::string name_;
  GlShaderSource source_;
  std::array<std::unique_ptr<GlProgram>, kVariants> programs_;
  std::array<bool, kVariants> broken_{};
  bool failed_ = false;  // a variant did not build (logged once)
};

class GlShaderLibrary {
 public:
  // Throws std::runtime_error when not even the fallback builds (no usable GLSL 3.30 or ES 3.00).
  GlShaderLibrary(const GlApi& gl, GlStateCache& state);
  ~GlShaderLibrary();
  GlShaderLibrary(const GlShaderLibrary&) = delete;
  GlShaderLibrary& operator=(const GlShaderLibrary&) = delete;

  // Builds the plain variant at once; false (logged, the name draws magenta) when it fails.
  // An empty vertex stage is the surface vertex stage.
  bool Register(const std::string& name, const GlShaderSource& source);

  // Registers what GlShaderRegistry gained since the last read. The backend calls it at the
  // start of a frame, never within one: replacing a shader frees its programs.
  void ReadRegistry();

  // The shader for a material's shader name (see the rules above).
  GlShader& ForShader(std::string_view shaderName);

  GlShader& fallback() { return *fallback_; }
  GlShader& unlit() { return ForShader("Unlit"); }
  GlShader& shadowCaster() { return *shadow_; }
  GlProgram& instancedShadowCaster() { return *instancedShadow_; }
  GlProgram& skybox() { return *skybox_; }

  // Every program sets its material and object uniforms again on the next draw.
  void ForgetAll();

 private:
  friend class GlShader;
  GlShader* Find(std::string_view name);
  void ReportFailure(GlShader& shader, const std::string& error);

  const GlApi& gl_;
  GlStateCache& state_;
  std::unique_ptr<GlShader> fallback_;
  std::unique_ptr<GlShader> shadow_;
  std::unique_ptr<GlProgram> instancedShadow_;
  std::unique_ptr<GlProgram> skybox_;
  std::unordered_map<std::string, std::unique_ptr<GlShader>> shaders_;
  // Shader names already resolved, so a frame does not repeat the string rules per draw.
  std::unordered_map<std::string, GlShader*> resolved_;
  std::uint64_t registryGeneration_ = 0;  // of GlShaderRegistry, last read
};

}  // namespace engine
