#include "game/content/cape_generator.h"

#include <cmath>

#include "game/content/mesh_builder.h"
#include "platform/render/mesh.h"

namespace game::content {
namespace {

constexpr float kPi = 3.14159265f;

// The cape's cross-section at height parameter t (0 the collar's top .. 1 the hem): half widths
// across (x) and front to back (z), and the height.
struct Section {
  float y, rx, rz;
};

Section SectionAt(float t) {
  // The collar hugs the neck, then the cloth runs out over the shoulders and falls straight.
  const float collar = SmoothStep(0.0f, 0.08f, t);
  const float shoulder = SmoothStep(0.06f, 0.42f, t);
  const float y = -0.126f - 0.05f * SmoothStep(0.0f, 0.5f, t) - 0.34f * std::pow(t, 1.6f);
  const float rx = 0.038f + 0.006f * collar + 0.15f * shoulder * shoulder * (3 - 2 * shoulder);
  const float rz = 0.043f + 0.006f * collar + 0.05f * shoulder;
  return {y, rx, rz};
}

}  // namespace

std::unique_ptr<platform::Mesh> BuildCapeMesh() {
  MeshBuilder b;
  const int around = 96, down = 36;
  const float centerZ = -0.022f;
  for (int r = 0; r <= down; ++r) {
    const float t = static_cast<float>(r) / down;
    const Section s = SectionAt(t);
    for (int c = 0; c <= around; ++c) {
      const float phi = 2 * kPi * c / around;  // 0 at the front (+z)
      // Folds deepen toward the hem; the collar is gathered in small pleats.
      const float folds = 0.0035f * SmoothStep(0.3f, 1.0f, t) * std::sin(phi * 11.0f + t * 2.0f) +
                          0.0012f * (1 - SmoothStep(0.0f, 0.12f, t)) * std::sin(phi * 28.0f);
      const float sx = std::sin(phi), cz = std::cos(phi);
      const Vector3 p(sx * (s.rx + folds), s.y, centerZ + cz * (s.rz + folds));
      b.AddVertex(p, glm::normalize(Vector3(sx / s.rx, 0.4f, cz / s.rz)),
                  {static_cast<float>(c) / around, t});
    }
  }
  for (int r = 0; r < down; ++r) {
    for (int c = 0; c < around; ++c) {
      const int a = r * (around + 1) + c, d = a + around + 1;
      b.AddQuad(a, d, d + 1, a + 1);
    }
  }
  auto mesh = b.Build("Cape");
  mesh->RecalculateNormals();
  // The seam at phi 0 / 2 pi shares one normal.
  std::vector<Vector3> normals = mesh->Normals();
  for (int r = 0; r <= down; ++r) {
    const int a = r * (around + 1), e = a + around;
    normals[a] = normals[e] = glm::normalize(normals[a] + normals[e]);
  }
  mesh->SetNormals(normals);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace game::content
