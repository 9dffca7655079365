// Renderers: what draws a scene object. Each has materials (one per sub-mesh), shadow settings
// and a place in the draw order (sorting layer, then sorting order). The renderer of a camera
// draws every enabled renderer on an active object whose layer the camera's culling mask holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/scene/behaviour.h"

namespace platform {

class Camera;
class Mesh;
class Renderer;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// One draw of a sub-mesh with a material, as a renderer hands it to the camera's renderer.
struct DrawItem {
  Mesh* mesh = nullptr;
  int subMesh = 0;
  Material* material = nullptr;
  Matrix4x4 objectToWorld{1.0f};
  Renderer* renderer = nullptr;
};

class Renderer : public Behaviour {
 public:
  Renderer() = default;
  // Copies settings and material references; materials this renderer owns are copied too, so
  // the copy owns its own instances.
  Renderer(const Renderer& other);
  ~Renderer() override;

  // The first material (none if the list is empty) and the whole list.
  Material* GetMaterial() const;
  void SetMaterial(Material* material);
  std::vector<Material*> GetMaterials() const;
  void SetMaterials(const std::vector<Material*>& materials);
  // Puts `material` at `index` (growing the list) and keeps it alive as long as this renderer.
  Material* AdoptMaterial(int index, std::unique_ptr<Material> material);
  // A copy of the material at `index`, owned by this renderer, made on the first call and
  // returned again afterwards (null, with an error, if there is no material there).
  Material* InstanceMaterial(int index = 0);

  ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
  void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
  bool ReceiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

  int SortingLayerID() const { return sortingLayerId_; }
  void SetSortingLayerID(int id) { sortingLayerId_ = id; }
  std::string SortingLayerName() const;
  void SetSortingLayerName(std::string_view name);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // A renderer whose geometry another renderer draws (a batch of its object's children): while
  // that one is alive, active and enabled, cameras skip this one.
  void SetDrawnBy(Renderer* batch);
  Renderer* DrawnBy() const { return drawnBy_.Get(); }
  bool DrawnElsewhere() const;

  // World-space bounds of what this renderer draws.
  virtual Bounds WorldBounds() const = 0;
  // Appends this renderer's draws for `camera` (called only while active and enabled).
  virtual void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) = 0;

 protected:
  std::vector<Handle<Material>> materials_;

 private:
  std::vector<std::unique_ptr<Material>> owned_;
  ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
  bool receiveShadows_ = true;
  int sortingLayerId_ = 0;
  int sortingOrder_ = 0;
  Handle<Renderer> drawnBy_;
};

}  // namespace platform
