// Ready-made meshes: quads, cubes and spheres with normals, tangents and uv, front faces wound
// clockwise as seen from outside (the renderer's front-face rule). The caller owns them.
#pragma once

#include <memory>

#include "platform/render/mesh.h"

namespace platform {

class Primitives {
 public:
  Primitives() = delete;
  // A unit quad in the xy plane centred at the origin, facing -z (toward a default camera
  // placed at negative z looking along +z); uv (0, 0) at the bottom left.
  static std::unique_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
  // A sphere of `radius` with `segments` around and `rings` from pole to pole.
  static std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
  static std::unique_ptr<Mesh> Cube(float size = 1.0f);
};

}  // namespace platform
