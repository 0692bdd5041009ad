/*
 * Gives a game object its visible form and makes the materials for it. Both AddMesh overloads go
 * through one helper that adds the filter and the renderer and sets shadow casting, then differ
 * only in assigning one material or a list. The renderer comes back by reference for further
 * changes.
 */
#include "content/content_meshes.h"

#include <utility>

#include "engine/render/mesh_filter.h"

namespace content {
namespace {

// Adds new components on every call and does not look for existing ones, so call it once per
// object.
engine::MeshRenderer& AddRenderer(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh, bool castShadows) {
  object.AddComponent<engine::MeshFilter>().SetSharedMesh(std::move(mesh));
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.shadowCastingMode = castShadows ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;
  return renderer;
}

}  // namespace

engine::MeshRenderer& AddMesh(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material, bool castShadows) {
  engine::MeshRenderer& renderer = AddRenderer(object, std::move(mesh), castShadows);
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

engine::MeshRenderer& AddMesh(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                              std::vector<std::shared_ptr<engine::Material>> materials, bool castShadows) {
  engine::MeshRenderer& renderer = AddRenderer(object, std::move(mesh), castShadows);
  renderer.SetSharedMaterials(std::move(materials));
  return renderer;
}

// Returns a new material each time, so recolouring one result does not affect another.
std::shared_ptr<engine::Material> MakeMaterial(std::string shader, std::string name, const engine::Color& color) {
  auto material = std::make_shared<engine::Material>(std::move(shader));
  material->name = std::move(name);
  material->SetColor(color);
  return material;
}

std::shared_ptr<engine::Material> MakeStandardMaterial(std::string name, const engine::Color& color) {
  return MakeMaterial("Standard", std::move(name), color);
}

}  // namespace content
