/*
 * Appends triangles as index triples and builds quads from four vertices and two triangles.
 */
#include "platform/ui/vertex_helper.h"

#include <cassert>

namespace platform {

void VertexHelper::AddTriangle(int a, int b, int c) {
  [[maybe_unused]] const int n = VertexCount();
  assert(a >= 0 && b >= 0 && c >= 0 && a < n && b < n && c < n &&
         "VertexHelper::AddTriangle: index beyond the vertices added");
  indices_.push_back(static_cast<uint32_t>(a));
  indices_.push_back(static_cast<uint32_t>(b));
  indices_.push_back(static_cast<uint32_t>(c));
}

void VertexHelper::AddQuad(const UiVertex quad[4]) {
  int start = VertexCount();
  for (int i = 0; i < 4; ++i) vertices_.push_back(quad[i]);
  // Both triangles share the diagonal from corner 0 to 2 and keep the same winding; with 8
  // vertices already present the indices are 8, 9, 10 and 10, 11, 8.
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

}  // namespace platform
