#pragma once
// The small building blocks every content builder uses to give an object its looks: a mesh
// with its renderer, and a fresh material of a shader in one colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace content {

// A MeshFilter with the mesh and a MeshRenderer with the material(s) on the object.
engine::MeshRenderer& AddMesh(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material, bool castShadows = true);
engine::MeshRenderer& AddMesh(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                              std::vector<std::shared_ptr<engine::Material>> materials, bool castShadows = true);

// A fresh material of the named shader, called `name`, in that main colour.
std::shared_ptr<engine::Material> MakeMaterial(std::string shader, std::string name, const engine::Color& color);
// The lit "Standard" shader's.
std::shared_ptr<engine::Material> MakeStandardMaterial(std::string name, const engine::Color& color);

}  // namespace content
