// Holds the mesh a mesh renderer on the same object draws. The mesh is observed, not owned.
#pragma once

#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

class MeshFilter : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Mesh* GetMesh() const { return mesh_.Get(); }
  void SetMesh(Mesh* mesh) { mesh_ = mesh; }

 private:
  Handle<Mesh> mesh_;
};

}  // namespace platform
