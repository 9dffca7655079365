#include "game/content/cream_layer_generator.h"

#include <algorithm>
#include <cmath>

#include "game/content/brow_generator.h"
#include "game/content/head_generator.h"
#include "platform/render/mesh.h"

namespace game::content {

std::unique_ptr<platform::Mesh> BuildCreamLayerMesh(const FaceSurface& skin) {
  // Head-local to world (yaw 180: x and z flip), then world to the layer's local frame.
  const Quaternion layerRotation = platform::EulerToQuat({CreamLayout::kEulerX, 0, 0});
  const Quaternion toLocal = glm::inverse(layerRotation);
  const Vector3 head(CreamLayout::kHeadX, CreamLayout::kHeadY, CreamLayout::kHeadZ);
  const Vector3 entry(CreamLayout::kEntryX, CreamLayout::kEntryY, CreamLayout::kEntryZ);
  auto toWorld = [&](Vector3 p) { return head + Vector3(-p.x, p.y, -p.z); };
  auto toLayer = [&](Vector3 world) { return toLocal * (world - entry) / CreamLayout::kScale; };
  auto dirToLayer = [&](Vector3 d) { return glm::normalize(toLocal * Vector3(-d.x, d.y, -d.z)); };

  const int along = 44, across = 14;
  std::vector<Vector3> start, target, normals;
  std::vector<Vector2> uvs;
  for (int j = 0; j <= across; ++j) {
    const float s = -1 + 2.0f * j / across;  // -1 lower edge .. +1 upper edge
    for (int i = 0; i <= along; ++i) {
      const float t = -0.08f + 1.16f * i / along;
      // Past the brow's ends the arc runs on along its end tangent (the arc itself stops at its
      // ends, which would fold the layer's rim columns onto one another).
      const float inside = std::clamp(t, 0.0f, 1.0f);
      BrowPoint p = BrowArc(inside, -1);
      if (t != inside) {
        const float back = inside > 0.5f ? inside - 0.02f : inside + 0.02f;
        const Vector2 tangent = (p.center - BrowArc(back, -1).center) / std::abs(inside - back);
        p.center += tangent * std::abs(t - inside);
      }
      const float half = p.halfHeight + 0.0032f;
      const Vector2 xy = p.center + Vector2(0, s * half);
      const auto hit = skin.At(xy.x, xy.y);
      const Vector3 onSkin = hit ? hit->position : Vector3(xy, 0.065f);
      const Vector3 n = hit ? hit->normal : Vector3(0, 0, 1);
      // A cushion: flat over the middle, rounding down to nothing at the rim.
      const float edgeT = std::min(SmoothStep(-0.08f, 0.06f, t), 1 - SmoothStep(0.9f, 1.08f, t));
      const float edgeS = 1 - SmoothStep(0.55f, 1.0f, std::abs(s));
      const float height = CreamLayout::kThickness * std::sqrt(Saturate(edgeT * edgeS));
      const Vector3 shell = onSkin + n * CreamLayout::kVeilLift;
      start.push_back(toLayer(toWorld(shell)));
      target.push_back(toLayer(toWorld(shell + n * (height + 0.0003f * edgeT * edgeS))));
      normals.push_back(dirToLayer(n));
      uvs.push_back({static_cast<float>(i) / along, static_cast<float>(j) / across});
    }
  }
  MeshBuilder b;
  for (size_t k = 0; k < start.size(); ++k) b.AddVertex(start[k], normals[k], uvs[k]);
  for (int j = 0; j < across; ++j) {
    for (int i = 0; i < along; ++i) {
      const int a = j * (along + 1) + i, c = a + along + 1;
      b.AddQuad(a, a + 1, c + 1, c);
    }
  }
  auto mesh = b.Build("CreamLayer");
  // The thickened shape's normals, for the blend shape's normal deltas.
  platform::Mesh thick(*mesh);
  thick.SetVertices(target);
  thick.SetNormals(normals);
  thick.SetTriangles(mesh->GetTriangles(0), 0);
  thick.RecalculateNormals();
  std::vector<Vector3> dv(start.size()), dn(start.size());
  for (size_t k = 0; k < start.size(); ++k) {
    dv[k] = target[k] - start[k];
    dn[k] = thick.Normals()[k] - normals[k];
  }
  mesh->AddBlendShapeFrame("Thicken", 100, std::move(dv), std::move(dn), {});
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace game::content
