/*
 * Keeps a renderer's material slots, its sorting layer names and its link to a batch that draws in
 * its place. Slots are handles that may point at shared materials, while owned_ holds the
 * instances belonging to this renderer. Replacing a slot leaves owned_ alone, so an instance lives
 * until the renderer is destroyed.
 */
#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/render/sorting_layer.h"

namespace platform {

// drawnBy_ is not copied, so the copy starts out drawing itself.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      materials_(other.materials_),
      shadowCasting_(other.shadowCasting_),
      receiveShadows_(other.receiveShadows_),
      sortingLayerId_(other.sortingLayerId_),
      sortingOrder_(other.sortingOrder_) {
  for (const auto& owned : other.owned_) {
    auto copy = std::make_unique<Material>(*owned);
    // Repoints each slot that used the original instance, so slots sharing one instance share its
    // copy as well.
    for (auto& slot : materials_) {
      if (slot.Get() == owned.get()) slot = copy.get();
    }
    owned_.push_back(std::move(copy));
  }
}

Renderer::~Renderer() = default;

void Renderer::SetDrawnBy(Renderer* batch) {
  drawnBy_ = Handle<Renderer>(batch);
}

bool Renderer::DrawnElsewhere() const {
  Renderer* batch = drawnBy_.Get();
  // A renderer set as its own batch would otherwise be skipped with nothing drawing it.
  return batch != nullptr && batch != this && batch->IsActiveAndEnabled();
}

Material* Renderer::GetMaterial() const {
  return materials_.empty() ? nullptr : materials_[0].Get();
}

// Leaves exactly one slot, dropping any further sub-mesh materials.
void Renderer::SetMaterial(Material* material) {
  materials_.assign(1, Handle<Material>(material));
}

std::vector<Material*> Renderer::GetMaterials() const {
  std::vector<Material*> list;
  for (const auto& m : materials_) list.push_back(m.Get());
  return list;
}

void Renderer::SetMaterials(const std::vector<Material*>& materials) {
  materials_.clear();
  for (Material* m : materials) materials_.emplace_back(m);
}

Material* Renderer::AdoptMaterial(int index, std::unique_ptr<Material> material) {
  if (index < 0 || !material) return nullptr;
  // Gaps become empty slots: index 3 on a list of one gives four, with 1 and 2 empty.
  if (static_cast<int>(materials_.size()) <= index) materials_.resize(index + 1);
  Material* raw = material.get();
  materials_[index] = raw;
  owned_.push_back(std::move(material));
  return raw;
}

Material* Renderer::InstanceMaterial(int index) {
  Material* current =
      index >= 0 && index < static_cast<int>(materials_.size()) ? materials_[index].Get() : nullptr;
  if (current == nullptr) {
    Log::Error("Renderer [" + (GetGameObject() ? GetGameObject()->Name() : Name()) +
               "]: no material at index " + std::to_string(index) + " to instance");
    return nullptr;
  }
  // Ownership decides, not the slot's history: after a shared material is set again, the next call
  // makes a new copy.
  for (const auto& owned : owned_) {
    if (owned.get() == current) return current;
  }
  auto copy = std::make_unique<Material>(*current);
  copy->SetName(current->Name() + " (Instance)");
  return AdoptMaterial(index, std::move(copy));
}

std::string Renderer::SortingLayerName() const {
  return SortingLayer::IDToName(sortingLayerId_);
}
void Renderer::SetSortingLayerName(std::string_view name) {
  sortingLayerId_ = SortingLayer::NameToID(name);
}

}  // namespace platform
