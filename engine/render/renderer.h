#pragma once
// Base of everything that draws an object: its materials, shadow flags and sort order.
//
// Materials follow the original engine: sharedMaterial is the asset, shared with every
// renderer that uses it; material() makes this renderer its own copy on first call (named
// "<name> (Instance)"), keeps it in the slot, and from then on sharedMaterial returns that
// copy too. Writing through material() therefore never shows on other renderers.
//
// Enabled renderers on active objects are listed in ActiveRenderers() for the backends, so a
// frame never has to search the scene.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/bounds.h"
#include "engine/render/material.h"

namespace engine {

// Numbers as the original engine stores them.
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  // This renderer's own copy of the first material (made on first call); null without one.
  std::shared_ptr<Material> material();
  // The given material becomes this renderer's own: material() returns it without copying.
  void SetMaterial(std::shared_ptr<Material> material);
  // Own copies of every slot.
  std::vector<std::shared_ptr<Material>> materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

  // World-space box around what this renderer draws; a zero-size box at the object's
  // position when it draws nothing.
  virtual Bounds bounds() const;

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  // Within a sorting layer, higher draws later (on top) among transparent things.
  int sortingOrder = 0;
  int sortingLayerID = 0;

  // Enabled renderers on active objects, in the order they were enabled. Valid until the next
  // enable, disable or destruction.
  static std::span<Renderer* const> ActiveRenderers();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Register();
  void Unregister();

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;  // per slot: the material is this renderer's own copy
  std::size_t activeIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
