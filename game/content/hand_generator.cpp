/*
 * Shapes a glove from overlapping primitives (an ellipsoid palm, a wrist tube and five finger
 * tubes) and assembles a two-handed template. The geometry is laid out once, as a left hand; the
 * right is its reflection in x, so a change to the pose reaches both. The template does not call
 * the mesh builder: it loads both meshes and their shared material by resource path, so those
 * paths must match the stored assets.
 */
#include "game/content/hand_generator.h"

#include <cmath>

#include "game/content/mesh_builder.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"

namespace game::content {
namespace {

// A finger: a gently curled tube from its knuckle to its tip.
void Finger(MeshBuilder& b, Vector3 knuckle, Vector3 tip, float radius, Vector3 curl) {
  std::vector<Vector3> path;
  std::vector<float> radii;
  const int n = 10;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n;
    // The sine is zero at both ends, so the curl bows only the middle and the tube still starts at
    // the knuckle and ends at the tip.
    path.push_back(knuckle + (tip - knuckle) * t + curl * std::sin(t * 3.14159265f));
    // Radius 0 on the last ring closes the tube, and the 0.7 before it rounds the tip: for radius
    // 0.0044, ring 9 is 0.0044 * 0.838 * 0.7, about 0.0026.
    radii.push_back(i == n ? 0.0f : radius * (1 - 0.18f * t) * (i == n - 1 ? 0.7f : 1.0f));
  }
  b.AddTube(path, radii, 14, {255, 255, 255, 255});
}

}  // namespace

std::unique_ptr<platform::Mesh> BuildHandMesh(bool mirror) {
  MeshBuilder b;
  // Modelled as a left hand whose index fingertip is at the origin; the palm lies back toward
  // the viewer and out to the side.
  const Vector3 palm(-0.027f, -0.016f, -0.026f);
  const Quaternion palmTurn = platform::EulerToQuat({20, -40, 35});
  b.AddEllipsoid(palm, {0.016f, 0.019f, 0.0075f}, palmTurn, 24, 14, {255, 255, 255, 255});
  const Vector3 up = palmTurn * Vector3(0, 1, 0), side = palmTurn * Vector3(1, 0, 0);
  // Wrist and cuff, leaving toward the viewer.
  b.AddTube({palm - up * 0.014f, palm - up * 0.03f + Vector3(0, 0, -0.02f)}, {0.0115f, 0.0125f}, 18,
            {255, 255, 255, 255});
  const Vector3 knuckles = palm + up * 0.017f;
  // The index finger reaches the fingertip at the origin; the others lie curled beside it.
  const Vector3 indexKnuckle = knuckles + side * 0.008f;
  const Vector3 reach = glm::normalize(Vector3(0, 0, 0) - indexKnuckle);
  Finger(b, indexKnuckle, {0, 0, 0}, 0.0044f, Vector3(0, 0, -0.003f));
  for (int f = 0; f < 3; ++f) {
    const Vector3 k = knuckles - side * (0.0005f + 0.0075f * f) - up * (0.0015f * f);
    // As reach has unit length, the factor is a length in metres: 0.017, 0.014, then 0.011 for the
    // outermost finger.
    const Vector3 tip = k + reach * (0.017f - 0.003f * f) + Vector3(0, 0, 0.006f);
    Finger(b, k, tip, 0.0041f - 0.0003f * f, Vector3(0, 0, -0.005f));
  }
  Finger(b, palm + side * 0.013f - up * 0.004f,
         palm + side * 0.024f + up * 0.008f + Vector3(0, 0, 0.008f), 0.0047f,
         Vector3(0, 0, -0.002f));
  auto mesh = b.Build(mirror ? "RightHand" : "LeftHand");
  if (mirror) {
    std::vector<Vector3> v = mesh->Vertices(), n = mesh->Normals();
    for (size_t i = 0; i < v.size(); ++i) {
      v[i].x = -v[i].x;
      n[i].x = -n[i].x;
    }
    std::vector<int> tris = mesh->GetTriangles(0);
    // Reflection turns each triangle inside out; swapping two corners restores the outward winding
    // to match the flipped normals.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUv(b.uvs);
    mesh->SetColors32(b.colors);
    mesh->SetTriangles(tris, 0);
    // Tangents depend on positions, normals, uvs and winding, so they are recomputed after all of
    // these are set.
    mesh->RecalculateTangents();
    mesh->RecalculateBounds();
  }
  return mesh;
}

std::unique_ptr<platform::Template> BuildHandsTemplate() {
  auto t = std::make_unique<platform::Template>("Hands");
  t->Root()->SetName("Hands");
  platform::Material* glove =
      platform::Resources::Load<platform::Material>("materials/glove").Get();
  for (int h = 0; h < 2; ++h) {
    platform::GameObject* hand =
        platform::GameObject::Create(h == 0 ? "LeftHand" : "RightHand", t->Root()->GetTransform());
    hand->AddComponent<platform::MeshFilter>()->SetMesh(
        platform::Resources::Load<platform::Mesh>(h == 0 ? "content/meshes/hand_left"
                                                         : "content/meshes/hand_right")
            .Get());
    hand->AddComponent<platform::MeshRenderer>()->SetMaterial(glove);
  }
  return t;
}

}  // namespace game::content
