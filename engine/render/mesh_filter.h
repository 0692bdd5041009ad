#pragma once
// The mesh a MeshRenderer on the same object draws. Like materials, sharedMesh is the asset
// and mesh() makes this object its own copy on first call, so edits through it stay local.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    owned_ = false;
  }

  // Null without a mesh.
  std::shared_ptr<Mesh> mesh() {
    if (mesh_ && !owned_) {
      auto copy = std::make_shared<Mesh>(*mesh_);
      copy->name = mesh_->name + " Instance";
      mesh_ = std::move(copy);
      owned_ = true;
    }
    return mesh_;
  }
  void SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    owned_ = mesh_ != nullptr;
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  bool owned_ = false;
};

}  // namespace engine
