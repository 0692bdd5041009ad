#pragma once
// A shader name plus the named values it is drawn with. Materials are assets held by
// std::shared_ptr: renderers share one unless a renderer asks for its own copy
// (Renderer::material()). Property names are the shader's ("_Color", "_MainTex", "_Glossiness").
//
// One name holds one value. Numbers read across float and int, colours across colour and
// vector, as the original engine stores them; anything else (and an unknown name) reads as
// 0, transparent black or no texture. Writes never fail: writing a name the shader does not
// declare adds it, which is how flags set by game code become visible to the backends.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector4.h"

namespace engine {

class Texture2D;

enum class MaterialPropertyType { Float, Int, Color, Vector, Texture };

struct MaterialProperty {
  MaterialPropertyType type = MaterialPropertyType::Float;
  float number = 0.0f;   // Float and Int (ints are kept exactly up to 2^24)
  Vector4 vector;        // Color (r, g, b, a) and Vector
  std::shared_ptr<Texture2D> texture;
  Vector2 textureScale{1.0f, 1.0f};
  Vector2 textureOffset;
};

class Material {
 public:
  // Starts with the declared defaults of the shader (none for an undeclared name).
  explicit Material(std::string shaderName = "Standard");
  // Same shader, name, queue and values; the texture objects themselves stay shared.
  Material(const Material& source) = default;
  Material& operator=(const Material& source) = default;

  std::string name;

  const std::string& shaderName() const { return shaderName_; }
  // Keeps every value already set and adds the new shader's defaults for the rest.
  void SetShaderName(std::string shaderName);

  // The queue set on the material, else its shader's (Geometry for an undeclared shader).
  int renderQueue() const;
  // -1 returns to the shader's queue.
  void SetRenderQueue(int queue);

  bool HasProperty(std::string_view property) const;

  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetInt(std::string_view property, int value);
  int GetInt(std::string_view property) const;
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;
  void SetVector(std::string_view property, const Vector4& value);
  Vector4 GetVector(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 scale);
  Vector2 GetTextureScale(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view property) const;

  // "_Color" and "_MainTex", the names the original engine's shortcuts use.
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }
  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture("_MainTex", std::move(texture)); }

  // Overwrites this material's values with the source's (shader and name stay).
  void CopyPropertiesFromMaterial(const Material& source);

  // For backends: every value by name, and a counter bumped by every change so uploads can
  // be skipped when nothing moved.
  const std::map<std::string, MaterialProperty, std::less<>>& properties() const { return properties_; }
  std::uint64_t version() const { return version_; }

 private:
  MaterialProperty& Slot(std::string_view property, MaterialPropertyType type);
  const MaterialProperty* Find(std::string_view property) const;
  void AddShaderDefaults();

  std::string shaderName_;
  int renderQueue_ = -1;
  std::map<std::string, MaterialProperty, std::less<>> properties_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
