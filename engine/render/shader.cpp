/*
 * Holds the process-wide catalogue of shader declarations, keyed by name. The first Find or
 * Declare fills it with the built-in shaders; later declarations add to it or replace an entry.
 * Entries are shared pointers to const shaders, so a caller still holding a replaced declaration
 * keeps a valid, unchanged object.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// The built-in shaders every backend knows how to draw; content adds its own.
std::map<std::string, std::shared_ptr<const Shader>, std::less<>> BuiltIns() {
  const Vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
  std::vector<Shader> shaders = {
      {"Standard", RenderQueue::Geometry,
       {ColorProperty("_Color", white), TextureProperty("_MainTex"), FloatProperty("_Glossiness", 0.5f),
        FloatProperty("_Metallic", 0.0f), ColorProperty("_EmissionColor", Vector4(0, 0, 0, 1))}},
      {"Unlit/Color", RenderQueue::Geometry, {ColorProperty("_Color", white)}},
      {"Unlit/Texture", RenderQueue::Geometry, {TextureProperty("_MainTex")}},
      {"Unlit/Transparent", RenderQueue::Transparent, {TextureProperty("_MainTex")}},
      {"Sprites/Default", RenderQueue::Transparent, {ColorProperty("_Color", white), TextureProperty("_MainTex")}},
      {"UI/Default", RenderQueue::Transparent, {ColorProperty("_Color", white), TextureProperty("_MainTex")}},
      {"GUI/Text Shader", RenderQueue::Transparent, {ColorProperty("_Color", white), TextureProperty("_MainTex")}},
      {"Particles/Standard Unlit", RenderQueue::Transparent, {ColorProperty("_Color", white), TextureProperty("_MainTex")}},
      {"Skybox/6 Sided", RenderQueue::Background,
       {ColorProperty("_Tint", Vector4(0.5f, 0.5f, 0.5f, 0.5f)), FloatProperty("_Exposure", 1.0f),
        FloatProperty("_Rotation", 0.0f), TextureProperty("_FrontTex"), TextureProperty("_BackTex"),
        TextureProperty("_LeftTex"), TextureProperty("_RightTex"), TextureProperty("_UpTex"), TextureProperty("_DownTex")}},
      {"Skybox/Procedural", RenderQueue::Background,
       {ColorProperty("_SkyTint", Vector4(0.5f, 0.5f, 0.5f, 1.0f)), ColorProperty("_GroundColor", Vector4(0.369f, 0.349f, 0.341f, 1.0f)),
        FloatProperty("_Exposure", 1.3f), FloatProperty("_AtmosphereThickness", 1.0f)}},
  };
  std::map<std::string, std::shared_ptr<const Shader>, std::less<>> catalogue;
  for (Shader& shader : shaders) {
    // Copied first because the assignment below evaluates its right side before catalogue[key]; by
    // then shader has been moved from and its name could no longer serve as the key.
    std::string key = shader.name;
    catalogue[key] = std::make_shared<const Shader>(std::move(shader));
  }
  return catalogue;
}

std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& Catalogue() {
  // Built on first use, so the built-ins are in place before a Declare runs and cannot overwrite
  // what it adds.
  static auto catalogue = BuiltIns();
  return catalogue;
}

}  // namespace

ShaderProperty ColorProperty(std::string name, Vector4 value) {
  return ShaderProperty{std::move(name), ShaderPropertyType::Color, value, 0.0f};
}
ShaderProperty FloatProperty(std::string name, float value) {
  return ShaderProperty{std::move(name), ShaderPropertyType::Float, {}, value};
}
// The default is kept as a float, which holds whole numbers exactly up to 16777216; 16777217 would
// come back as 16777216.
ShaderProperty IntProperty(std::string name, int value) {
  return ShaderProperty{std::move(name), ShaderPropertyType::Int, {}, static_cast<float>(value)};
}
ShaderProperty TextureProperty(std::string name) { return ShaderProperty{std::move(name), ShaderPropertyType::Texture, {}, 0.0f}; }

// The first of two properties with the same name wins. The result points into the properties
// vector, so it is valid only while this shader lives and that vector is unchanged.
const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
  auto it = std::find_if(properties.begin(), properties.end(),
                         [&](const ShaderProperty& p) { return p.name == propertyName; });
  return it != properties.end() ? &*it : nullptr;
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  auto& catalogue = Catalogue();
  // The map's transparent comparator lets the string_view be looked up without building a
  // std::string.
  auto it = catalogue.find(name);
  return it != catalogue.end() ? it->second : nullptr;
}

void Shader::Declare(Shader shader) {
  std::string key = shader.name;
  Catalogue()[key] = std::make_shared<const Shader>(std::move(shader));
}

}  // namespace engine
