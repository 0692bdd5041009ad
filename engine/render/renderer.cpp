/*
 * Keeps the process-wide list of enabled renderers and each renderer's material slots. Enabling
 * appends a renderer to the list and stores its index there, which disabling or destruction uses
 * to erase it without a search. owned_ runs parallel to materials_, and the setters write both, so
 * the two stay the same length. The getters that hand out own copies read those flags to clone a
 * shared material once and return the same copy afterwards.
 */
#include "engine/render/renderer.h"

#include "engine/core/transform.h"

namespace engine {
namespace {

constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

std::vector<Renderer*>& ActiveList() {
  static std::vector<Renderer*> list;
  return list;
}

}  // namespace

Renderer::~Renderer() { Unregister(); }

void Renderer::OnEnable() { Register(); }
void Renderer::OnDisable() { Unregister(); }

void Renderer::Register() {
  if (activeIndex_ != kNotListed) return;
  auto& list = ActiveList();
  activeIndex_ = list.size();
  list.push_back(this);
}

void Renderer::Unregister() {
  // The destructor also calls this, so a renderer already taken off the list must pass through
  // unchanged.
  if (activeIndex_ == kNotListed) return;
  auto& list = ActiveList();
  // Order is kept so that backends draw equal-queue objects in a stable order.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(activeIndex_));
  // Removing B from A, B, C, D moves C to 1 and D to 2; with stale indices their own removal would
  // erase the wrong entry.
  for (std::size_t i = activeIndex_; i < list.size(); ++i) list[i]->activeIndex_ = i;
  activeIndex_ = kNotListed;
}

std::span<Renderer* const> Renderer::ActiveRenderers() { return ActiveList(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_.front() = std::move(material);
    owned_.front() = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty() || !materials_.front()) return nullptr;
  if (!owned_.front()) {
    auto copy = std::make_shared<Material>(*materials_.front());
    copy->name = materials_.front()->name + " (Instance)";
    materials_.front() = std::move(copy);
    owned_.front() = true;
  }
  return materials_.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(std::move(material));
  // The call above leaves at least one slot, so front() is valid; a null material stays unowned.
  owned_.front() = materials_.front() != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (materials_[i] && !owned_[i]) {
      auto copy = std::make_shared<Material>(*materials_[i]);
      copy->name = materials_[i]->name + " (Instance)";
      materials_[i] = std::move(copy);
      owned_[i] = true;
    }
  }
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  SetSharedMaterials(std::move(materials));
  for (std::size_t i = 0; i < materials_.size(); ++i) owned_[i] = materials_[i] != nullptr;
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::zero); }

}  // namespace engine
