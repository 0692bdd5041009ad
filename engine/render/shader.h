#pragma once
// What a shader declares to materials: its name, its render queue and its properties with their
// default values. A material made for a declared shader starts with those defaults, so
// HasProperty answers what the shader reads ("_Glossiness" on "Standard") before anything was
// written. Shaders not declared are still usable by name; their materials start empty.
// The engine declares its built-in shaders; content declares its own (Declare) before it makes
// their materials. The catalogue is process-wide and main-thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector4.h"

namespace engine {

// Numbers as the original engine reports them.
enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  // Colours and vectors use defaultVector (x, y, z, w = r, g, b, a); floats, ranges and ints
  // use defaultFloat; textures start empty.
  Vector4 defaultVector;
  float defaultFloat = 0.0f;
};

// Declarations read best as a list of these.
ShaderProperty ColorProperty(std::string name, Vector4 value);
ShaderProperty FloatProperty(std::string name, float value);
ShaderProperty IntProperty(std::string name, int value);
ShaderProperty TextureProperty(std::string name);

// Render queue values of the original engine.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader {
 public:
  std::string name;
  int renderQueue = RenderQueue::Geometry;
  std::vector<ShaderProperty> properties;

  const ShaderProperty* FindProperty(std::string_view propertyName) const;

  // Null when no shader of that name was declared.
  static std::shared_ptr<const Shader> Find(std::string_view name);
  // Replaces an earlier declaration of the same name. Materials made before keep their values.
  static void Declare(Shader shader);
};

}  // namespace engine
