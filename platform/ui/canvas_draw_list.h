// Draw lists: a root canvas's graphics as one vertex and index list in world space, split into
// batches of consecutive graphics that sample the same texture. Colours carry the canvas
// groups' alpha; graphics whose effective alpha is 0 add nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/vertex_helper.h"

namespace platform {

class Canvas;
class Graphic;
class Texture;

struct UiDrawBatch {
  Texture* texture = nullptr;  // null: plain white
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct CanvasDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawBatch> batches;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

// Fills `out` (cleared first) with `canvas`'s graphics in drawing order.
void BuildDrawList(const Canvas& canvas, CanvasDrawList& out);

}  // namespace platform
