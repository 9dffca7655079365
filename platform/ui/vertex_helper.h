// The geometry a UI graphic hands to its canvas: vertices in the element's local space and
// triangles over them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rotation.h"

namespace platform {

struct UiVertex {
  Vector3 position{0, 0, 0};
  Color32 color{255, 255, 255, 255};
  Vector2 uv{0, 0};
};

class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int IndexCount() const { return static_cast<int>(indices_.size()); }

  void AddVert(const UiVertex& vertex) { vertices_.push_back(vertex); }
  void AddVert(Vector3 position, Color32 color, Vector2 uv) {
    vertices_.push_back({position, color, uv});
  }
  // Indices refer to vertices added so far; out-of-range triangles are a programmer error.
  void AddTriangle(int a, int b, int c);
  // Four vertices in order (e.g. bottom-left, top-left, top-right, bottom-right) as two triangles.
  void AddQuad(const UiVertex quad[4]);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  std::vector<UiVertex>& Vertices() { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace platform
