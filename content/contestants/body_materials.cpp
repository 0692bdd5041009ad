/*
 * Makes the materials for bodies and marks. Body materials pass through one maker that declares
 * their shader first, while unlit ones skip that step. The three shared materials are built on
 * first use and kept until the process ends, so a change to one shows on everything that uses it.
 */
#include "content/contestants/body_materials.h"

#include "content/content_meshes.h"
#include "engine/render/shader.h"

namespace content {

void DeclareBodyShader() {
  // The static's initialiser is the once-only guard: the first call runs the lambda, and later
  // calls, even from other threads, do not repeat it.
  static const bool declared = [] {
    engine::Shader shader;
    shader.name = kBodyShader;
    shader.properties = {
        {"_Color", engine::ShaderPropertyType::Color, engine::Vector4(1, 1, 1, 1), 0.0f},
        {"_MainTex", engine::ShaderPropertyType::Texture, {}, 0.0f},
        {"_Glossiness", engine::ShaderPropertyType::Float, {}, 0.3f},
        {"_IsDead", engine::ShaderPropertyType::Int, {}, 0.0f},
        {"_PowerUpEffect", engine::ShaderPropertyType::Int, {}, 0.0f},
        {"_PowerUpColor", engine::ShaderPropertyType::Color, engine::Vector4(1.0f, 0.85f, 0.2f, 1.0f), 0.0f},
    };
    engine::Shader::Declare(std::move(shader));
    return true;
  }();
  (void)declared;
}

std::shared_ptr<engine::Material> MakeBodyMaterial(std::string name, const engine::Color& color) {
  // Comes first so that the properties and their defaults are declared before a material of this
  // shader exists.
  DeclareBodyShader();
  return MakeMaterial(kBodyShader, std::move(name), color);
}

std::shared_ptr<engine::Material> MakeUnlitMaterial(std::string name, const engine::Color& color) {
  return MakeMaterial("Unlit/Color", std::move(name), color);
}

const std::shared_ptr<engine::Material>& SkinMaterial() {
  static const auto material = MakeBodyMaterial("Skin", engine::Color(0.96f, 0.80f, 0.66f, 1.0f));
  return material;
}

const std::shared_ptr<engine::Material>& DarkMaterial() {
  static const auto material = MakeBodyMaterial("Dark", engine::Color(0.12f, 0.12f, 0.14f, 1.0f));
  return material;
}

const std::shared_ptr<engine::Material>& MaskMaterial() {
  static const auto material = MakeBodyMaterial("Mask", engine::Color(0.08f, 0.08f, 0.09f, 1.0f));
  return material;
}

}  // namespace content
