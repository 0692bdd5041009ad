/*
 * Stores a material's values in one map from name to typed slot and fills it with the shader's
 * declared defaults. Writes go through Slot, which creates or retypes the entry and bumps the
 * version; reads go through Find and check the type before using a field. That check matters
 * because a slot keeps fields left over from an earlier type. The shader is looked up by name when
 * needed rather than held.
 */
#include "engine/render/material.h"

#include <cmath>

#include "engine/render/shader.h"
#include "engine/render/texture2d.h"

namespace engine {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) { AddShaderDefaults(); }

// The name must change before AddShaderDefaults runs, since that looks the shader up by
// shaderName_. Entries of the old shader that the new one does not declare stay in the map.
void Material::SetShaderName(std::string shaderName) {
  shaderName_ = std::move(shaderName);
  AddShaderDefaults();
  ++version_;
}

// Adds only missing names, so it can run again after a shader change without undoing values set by
// hand. It leaves version_ alone; SetShaderName bumps it.
void Material::AddShaderDefaults() {
  auto shader = Shader::Find(shaderName_);
  if (!shader) return;
  for (const ShaderProperty& declared : shader->properties) {
    // The name alone decides: an existing entry is kept even if its type differs from the declared
    // one.
    if (properties_.find(declared.name) != properties_.end()) continue;
    MaterialProperty value;
    switch (declared.type) {
      case ShaderPropertyType::Color:
        value.type = MaterialPropertyType::Color;
        value.vector = declared.defaultVector;
        break;
      case ShaderPropertyType::Vector:
        value.type = MaterialPropertyType::Vector;
        value.vector = declared.defaultVector;
        break;
      case ShaderPropertyType::Float:
      case ShaderPropertyType::Range:
        value.type = MaterialPropertyType::Float;
        value.number = declared.defaultFloat;
        break;
      case ShaderPropertyType::Int:
        value.type = MaterialPropertyType::Int;
        // Int slots hold a whole number in a float. Rounding here matters because GetInt
        // truncates: a default of 2.9 is stored as 3, where plain truncation would read 2.
        value.number = std::round(declared.defaultFloat);
        break;
      case ShaderPropertyType::Texture:
        // The entry starts with no texture, yet HasProperty reports true for it.
        value.type = MaterialPropertyType::Texture;
        break;
    }
    properties_.emplace(declared.name, std::move(value));
  }
}

int Material::renderQueue() const {
  // A queue of 0 or more overrides the shader's. Otherwise the shader is asked on each call, so
  // the answer follows a later SetShaderName.
  if (renderQueue_ >= 0) return renderQueue_;
  auto shader = Shader::Find(shaderName_);
  return shader ? shader->renderQueue : RenderQueue::Geometry;
}

void Material::SetRenderQueue(int queue) {
  // Every negative value is folded into -1, the one marker for "use the shader's queue".
  renderQueue_ = queue < 0 ? -1 : queue;
  ++version_;
}

bool Material::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

// The returned pointer refers into the map, so it must not be kept across a call that replaces the
// properties. The map's std::less<> lets a string_view be looked up without building a string.
const MaterialProperty* Material::Find(std::string_view property) const {
  auto it = properties_.find(property);
  return it != properties_.end() ? &it->second : nullptr;
}

// The version is bumped before the caller writes through the returned reference, so call this only
// to change a value, not to read one.
MaterialProperty& Material::Slot(std::string_view property, MaterialPropertyType type) {
  ++version_;
  auto it = properties_.find(property);
  if (it == properties_.end()) it = properties_.emplace(std::string(property), MaterialProperty{}).first;
  MaterialProperty& slot = it->second;
  // Releases the texture when the name turns into a number, colour or vector, so the material does
  // not keep it alive unseen. Texture writes skip this, which lets scale and offset change without
  // losing the picture.
  if (type != MaterialPropertyType::Texture) slot.texture.reset();
  slot.type = type;
  return slot;
}

void Material::SetFloat(std::string_view property, float value) { Slot(property, MaterialPropertyType::Float).number = value; }

float Material::GetFloat(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  if (p == nullptr) return 0.0f;
  return p->type == MaterialPropertyType::Float || p->type == MaterialPropertyType::Int ? p->number : 0.0f;
}

void Material::SetInt(std::string_view property, int value) {
  Slot(property, MaterialPropertyType::Int).number = static_cast<float>(value);
}

int Material::GetInt(std::string_view property) const {
  // Truncates like the original engine's cast of a stored float.
  return static_cast<int>(GetFloat(property));
}

void Material::SetColor(std::string_view property, const Color& value) {
  Slot(property, MaterialPropertyType::Color).vector = value.toVector4();
}

Color Material::GetColor(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  if (p == nullptr || (p->type != MaterialPropertyType::Color && p->type != MaterialPropertyType::Vector)) {
    return Color(0.0f, 0.0f, 0.0f, 0.0f);
  }
  return Color(p->vector);
}

void Material::SetVector(std::string_view property, const Vector4& value) {
  Slot(property, MaterialPropertyType::Vector).vector = value;
}

Vector4 Material::GetVector(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  if (p == nullptr || (p->type != MaterialPropertyType::Color && p->type != MaterialPropertyType::Vector)) return {};
  return p->vector;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
  // Null is accepted: the property then exists but holds no texture.
  Slot(property, MaterialPropertyType::Texture).texture = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p != nullptr && p->type == MaterialPropertyType::Texture ? p->texture : nullptr;
}

// Keeps the texture already set; a name that held a number becomes an empty texture slot.
void Material::SetTextureScale(std::string_view property, Vector2 scale) {
  Slot(property, MaterialPropertyType::Texture).textureScale = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  // The fallback is a scale of 1, not 0, so an absent property leaves texture coordinates
  // unscaled.
  return p != nullptr && p->type == MaterialPropertyType::Texture ? p->textureScale : Vector2(1.0f, 1.0f);
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  Slot(property, MaterialPropertyType::Texture).textureOffset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p != nullptr && p->type == MaterialPropertyType::Texture ? p->textureOffset : Vector2();
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
  // Copying onto itself would change nothing but the version.
  if (&source == this) return;
  // The whole map is replaced, so names the source lacks disappear here, while texture objects
  // become shared. A copied queue of -1 resolves through this material's own shader, not the
  // source's.
  properties_ = source.properties_;
  renderQueue_ = source.renderQueue_;
  ++version_;
}

}  // namespace engine
