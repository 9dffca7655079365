#include "game/content/head_generator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"

namespace game::content {
namespace {

constexpr float kPi = 3.14159265f;

// Front-heavy warp of the texture layout: twice the density at the centre, none at the seam.
float Warp(float t) {
  return 2 * t - t * t;
}
float Unwarp(float w) {
  return 1 - std::sqrt(std::max(0.0f, 1 - w));
}

// The plain skull: a superellipse around, an ellipse up and down, a narrowing jaw and a neck.
float BaseRadius(float azimuth, float elevation) {
  const float sa = std::sin(azimuth), ca = std::cos(azimuth);
  const float se = std::sin(elevation), ce = std::cos(elevation);
  // The jaw keeps the cheeks' width down to the mouth, then rounds in to a soft, defined chin.
  const float jaw = std::pow(SmoothStep(0.38f, 1.0f, -se), 1.35f);
  const float ax = 0.078f * (1 - 0.30f * jaw);
  const float az = ca > 0 ? 0.080f * (1 - 0.05f * jaw) : 0.094f * (1 - 0.25f * jaw);
  const float p = ca > 0 ? 2.7f : 2.2f;
  const float horizontal =
      std::pow(std::pow(std::abs(sa) / ax, p) + std::pow(std::abs(ca) / az, p), -1 / p);
  const float ay = se > 0 ? 0.118f : 0.109f;
  float head = 1 / std::sqrt((ce / horizontal) * (ce / horizontal) + (se / ay) * (se / ay));
  // Ears: a flat shell standing out from each side between the brow and the nose's base, its
  // rim rolled and its bowl hollow.
  const float earAz = std::abs(azimuth) - 1.52f, earEl = elevation + 0.17f;
  const float lobe = Gauss(earAz, earEl, 0.13f, 0.26f);
  const float bowl = Gauss(earAz + 0.02f, earEl + 0.02f, 0.07f, 0.14f);
  head += 0.014f * lobe - 0.0045f * bowl;
  // Neck: a cylinder behind the centre, clearly narrower than the jaw, down to y -0.26.
  const Vector3 d(sa * ce, se, ca * ce);
  const float zoff = -0.02f, rn = 0.043f;
  const float a = d.x * d.x + d.z * d.z, b = -2 * d.z * zoff, c = zoff * zoff - rn * rn;
  float neck = 0;
  if (se < 0 && a > 1e-6f) neck = (-b + std::sqrt(std::max(0.0f, b * b - 4 * a * c))) / (2 * a);
  if (se < 0) neck = std::min(neck, 0.26f / -se);
  // Smooth maximum: a soft fillet under the jaw.
  const float k = 0.012f;
  const float h = Saturate(0.5f + 0.5f * (neck - head) / k);
  return head + (neck - head) * h + k * h * (1 - h);
}

// Relief of the face over the skull, toward +z, at head-local (x, y).
float FaceRelief(float x, float y) {
  const float ax = std::abs(x);
  float h = 0;
  h -= 0.0065f * Gauss(ax - FaceLayout::kEyeX, y - FaceLayout::kEyeY, 0.015f, 0.011f);  // sockets
  h += 0.0028f * Gauss(ax - 0.034f, y - 0.011f, 0.024f, 0.006f);  // brow ridge
  h += 0.0020f * Gauss(x, y - 0.05f, 0.05f, 0.03f);               // forehead
  // Nose: a soft bridge rising to a small round tip, and its wings.
  const float bridge = Saturate((0.004f - y) / 0.05f);
  h += 0.014f * std::pow(bridge, 1.3f) * Gauss(x, 0, 0.0062f + 0.004f * bridge, 1) *
       SmoothStep(-0.062f, -0.048f, y);
  h += 0.0075f * Gauss(x, y + 0.046f, 0.0078f, 0.0068f);
  h += 0.0036f * Gauss(ax - 0.0108f, y + 0.049f, 0.0048f, 0.0038f);
  h -= 0.0022f * Gauss(ax - 0.0062f, y + 0.0515f, 0.0023f, 0.0012f);  // nostrils
  h += 0.0050f * Gauss(ax - 0.039f, y + 0.041f, 0.019f, 0.017f);      // cheeks
  // Mouth: two soft lips, a parting line and the groove under the lower lip.
  h += 0.0026f * Gauss(x, y + 0.0645f, 0.0145f, 0.0038f) *
       (1 + 0.25f * Gauss(ax - 0.005f, 0, 0.004f, 1));
  h += 0.0034f * Gauss(x, y + 0.0740f, 0.0125f, 0.0046f);
  h -= 0.0013f * Gauss(x, y - FaceLayout::kMouthY, 0.015f, 0.0009f);
  h -= 0.0016f * Gauss(x, y + 0.0835f, 0.011f, 0.0028f);
  h += 0.0045f * Gauss(x, y + 0.098f, 0.014f, 0.011f);   // chin
  h -= 0.0010f * Gauss(x, y + 0.057f, 0.0025f, 0.004f);  // philtrum
  return h;
}

struct Expression {
  float close = 0;       // upper lids down (1 shut)
  float lowerLid = 0;    // lower lids up (smiling eyes)
  float cornerY = 0;     // mouth corners up (+) or down (-), metres
  float cornerOut = 0;   // mouth corners outward, metres
  float cheek = 0;       // cheeks raised
  float nose = 0;        // nose wrinkled
  float lowerLipUp = 0;  // lower lip pushed up (pout), metres
};

// The aperture of one eye, 0..1, for a point relative to the eye centre.
float Aperture(float dx, float dy, const Expression& e, float& depthBias) {
  const float halfWidth = FaceLayout::kEyeHalfWidth;
  const float s = Saturate(1 - (dx / halfWidth) * (dx / halfWidth));
  const float lean = 0.0012f * (dx / halfWidth);  // outer corners a little higher
  const float top = FaceLayout::kEyeTop * std::pow(s, 0.75f) + lean;
  const float bottom = FaceLayout::kEyeBottom * std::pow(s, 0.9f) + lean * 0.5f;
  const float meet = bottom + 0.28f * (top - bottom);
  const float t = top + (meet - top) * e.close;
  const float b = bottom + (meet - bottom) * std::max(e.close, e.lowerLid);
  const float d = std::min(t - dy, dy - b);
  // The pit is shallow under the upper lid and deep under the lower, so the lid sweeps down when
  // the open and closed shapes are blended.
  depthBias = 0.0006f + 0.0036f * Saturate((top - dy) / std::max(1e-4f, top - bottom));
  if (t <= b + 1e-5f || s <= 0) return 0;
  return SmoothStep(-0.0006f, 0.0010f, d);
}

Vector3 FacePoint(float azimuth, float elevation, const Expression& e, float eyeCenterZ) {
  const Vector3 d(std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                  std::cos(azimuth) * std::cos(elevation));
  Vector3 p = d * BaseRadius(azimuth, elevation);
  const float front = SmoothStep(0.05f, 0.6f, d.z) * SmoothStep(-0.2f, 0.05f, p.y + 0.115f);
  p.z += FaceRelief(p.x, p.y) * front;
  const float x = p.x, y = p.y, ax = std::abs(x), side = x < 0 ? -1.f : 1.f;
  // Eyes: lids hug the eyeball; inside the aperture the skin dives behind it.
  // (Only on the face: the back of the skull passes the same x and y.)
  for (int eye = -1; eye <= 1 && d.z > 0.3f; eye += 2) {
    const float dx = (x - eye * FaceLayout::kEyeX) * eye, dy = y - FaceLayout::kEyeY;
    const float r2 = dx * dx + dy * dy;
    const float lidR = FaceLayout::kEyeRadius + 0.0009f;
    if (r2 >= lidR * lidR) continue;
    const float cover = std::max(p.z, eyeCenterZ + std::sqrt(lidR * lidR - r2));
    float bias = 0;
    const float a = Aperture(dx, dy, e, bias);
    const float er2 = FaceLayout::kEyeRadius * FaceLayout::kEyeRadius;
    const float pit = eyeCenterZ + std::sqrt(std::max(0.0f, er2 - r2)) - bias;
    p.z = cover + (std::min(pit, cover) - cover) * a;
  }
  // Expression moves around the mouth, cheeks and nose.
  const float corner = Gauss(ax - 0.017f, y - FaceLayout::kMouthY, 0.0085f, 0.0085f);
  p.y += e.cornerY * corner;
  p.x += side * e.cornerOut * corner;
  p.y += e.lowerLipUp * Gauss(x, y + 0.076f, 0.012f, 0.006f);
  const float cheek = Gauss(ax - 0.037f, y + 0.045f, 0.017f, 0.016f);
  p.y += e.cheek * 0.0022f * cheek;
  p.z += e.cheek * 0.0014f * cheek;
  p.y += e.nose * 0.0012f * Gauss(x, y + 0.022f, 0.009f, 0.012f);
  p.z -= e.nose * 0.0008f * Gauss(x, y + 0.012f, 0.006f, 0.005f);
  return p;
}

// Column and row angles: denser over the face and again around the eyes (at +-eyeCenter, so
// the lids' edges follow their curves), sparse at the back and the poles.
std::vector<float> DenseAngles(int count, float from, float to, float center, float width,
                               float boost, float eyeCenter, float eyeWidth, float eyeBoost) {
  const int samples = 4096;
  std::vector<float> cumulative(samples + 1, 0);
  for (int i = 1; i <= samples; ++i) {
    const float a = from + (to - from) * (i - 0.5f) / samples;
    const float e = (std::abs(a) - eyeCenter) / eyeWidth;
    const float rho = 1 + boost * std::exp(-((a - center) / width) * ((a - center) / width)) +
                      eyeBoost * std::exp(-e * e);
    cumulative[i] = cumulative[i - 1] + rho;
  }
  std::vector<float> angles(count + 1);
  int j = 0;
  for (int k = 0; k <= count; ++k) {
    const float target = cumulative[samples] * k / count;
    while (j < samples && cumulative[j + 1] < target) ++j;
    const float span = cumulative[j + 1] - cumulative[j];
    const float f = span > 0 ? (target - cumulative[j]) / span : 0;
    angles[k] = from + (to - from) * (j + std::clamp(f, 0.0f, 1.0f)) / samples;
  }
  angles.front() = from;
  angles.back() = to;
  return angles;
}

constexpr int kColumns = 152, kRows = 128;

float EyeCenterZ() {
  const float az = std::asin(FaceLayout::kEyeX / 0.078f), el = std::asin(FaceLayout::kEyeY / 0.1f);
  const Vector3 d(std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el));
  Vector3 p = d * BaseRadius(az, el);
  p.z += FaceRelief(p.x, p.y);
  return p.z + 0.0036f - FaceLayout::kEyeRadius;
}

void AddEyeballs(MeshBuilder& builder, float eyeZ) {
  for (int eye = -1; eye <= 1; eye += 2) {
    const Vector3 center(eye * FaceLayout::kEyeX, FaceLayout::kEyeY, eyeZ);
    const int segments = 40, rings = 24, first = builder.VertexCount();
    for (int r = 0; r <= rings; ++r) {
      const float polar = kPi * r / rings;  // 0 at the front pole (+z)
      for (int s = 0; s <= segments; ++s) {
        const float around = 2 * kPi * s / segments;
        const Vector3 n(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around),
                        std::cos(polar));
        const float q = polar / kPi * 0.5f;
        builder.AddVertex(center + n * FaceLayout::kEyeRadius, n,
                          {0.5f + q * std::cos(around) * -1.0f, 0.5f + q * std::sin(around)});
      }
    }
    for (int r = 0; r < rings; ++r) {
      for (int s = 0; s < segments; ++s) {
        const int a = first + r * (segments + 1) + s, b = a + segments + 1;
        if (r > 0) builder.AddTriangle(a, a + 1, b + 1, 1);
        if (r + 1 < rings) builder.AddTriangle(a, b + 1, b, 1);
      }
    }
  }
}

// The upper lashes of both eyes: a tapered dark ribbon along each upper lid's edge, curling up
// and out when open; `close` moves them with the lid to where the lids meet, pointing down.
// Roots and tips alternate, inner corner to outer; texture coordinates pick the eye texture's
// dark corner.
constexpr int kLashSegments = 28;

std::vector<Vector3> LashPositions(float close, float eyeZ) {
  std::vector<Vector3> points;
  const float halfWidth = FaceLayout::kEyeHalfWidth;
  const float lidR = FaceLayout::kEyeRadius + 0.0009f;
  for (int eye = -1; eye <= 1; eye += 2) {
    for (int k = 0; k <= kLashSegments; ++k) {
      const float dx = halfWidth * (-0.9f + 1.88f * k / kLashSegments);
      const float sx = Saturate(1 - (dx / halfWidth) * (dx / halfWidth));
      const float lean = 0.0012f * (dx / halfWidth);
      const float top = FaceLayout::kEyeTop * std::pow(sx, 0.75f) + lean;
      const float bottom = FaceLayout::kEyeBottom * std::pow(sx, 0.9f) + lean * 0.5f;
      const float meet = bottom + 0.28f * (top - bottom);
      const float y = top + (meet - top) * close;
      const float z = eyeZ + std::sqrt(std::max(0.0f, lidR * lidR - dx * dx - y * y)) + 0.0002f;
      const float along = (dx / halfWidth + 1) * 0.5f;  // 0 inner corner, 1 outer
      const float length = 0.0024f * (0.3f + 0.7f * std::sqrt(sx)) * (0.7f + 0.45f * along);
      const Vector3 open = glm::normalize(Vector3(0.35f * along, 0.75f, 0.55f));
      const Vector3 shut = glm::normalize(Vector3(0.25f * along, -0.45f, 0.9f));
      Vector3 dir = glm::normalize(open + (shut - open) * close);
      dir.x *= static_cast<float>(eye);
      const Vector3 root(eye * (FaceLayout::kEyeX + dx), FaceLayout::kEyeY + y, z);
      points.push_back(root);
      points.push_back(root + dir * length);
    }
  }
  return points;
}

void AddLashes(MeshBuilder& builder, float eyeZ) {
  const std::vector<Vector3> points = LashPositions(0, eyeZ);
  const int first = builder.VertexCount();
  for (size_t i = 0; i < points.size(); ++i)
    builder.AddVertex(points[i], {0, 0, 1}, {i % 2 == 0 ? 0.02f : 0.04f, 0.02f});
  for (int eye = 0; eye < 2; ++eye) {
    for (int k = 0; k < kLashSegments; ++k) {
      const int root = first + 2 * (eye * (kLashSegments + 1) + k), tip = root + 1;
      const int nextRoot = root + 2, nextTip = root + 3;
      // Facing +z on both sides: the right eye's segments run toward -x.
      if (eye == 1)
        builder.AddQuad(root, nextRoot, nextTip, tip, 1);
      else
        builder.AddQuad(root, tip, nextTip, nextRoot, 1);
    }
  }
}

}  // namespace

Vector2 HeadUvOfAngles(float azimuth, float elevation) {
  const float u =
      0.5f - 0.5f * std::copysign(Warp(std::min(1.0f, std::abs(azimuth) / kPi)), azimuth);
  const float v =
      0.5f + 0.5f * std::copysign(Warp(std::min(1.0f, std::abs(elevation) / (kPi / 2))), elevation);
  return {u, v};
}

void HeadAnglesOfUv(Vector2 uv, float& azimuth, float& elevation) {
  const float su = (0.5f - uv.x) * 2, sv = (uv.y - 0.5f) * 2;
  azimuth = std::copysign(Unwarp(std::min(1.0f, std::abs(su))), su) * kPi;
  elevation = std::copysign(Unwarp(std::min(1.0f, std::abs(sv))), sv) * (kPi / 2);
}

Vector3 HeadSurfacePoint(float azimuth, float elevation) {
  return FacePoint(azimuth, elevation, Expression{}, EyeCenterZ());
}

std::unique_ptr<platform::Mesh> BuildHeadMesh() {
  const float eyeZ = EyeCenterZ();
  const std::vector<float> az = DenseAngles(kColumns, -kPi, kPi, 0, 0.95f, 3.0f, 0.41f, 0.2f, 3.0f);
  // (The eyes sit at elevation -0.13, on one side of the equator only: the mirror bump at +0.13
  // lands on the brows, which gain from it too.)
  const std::vector<float> el =
      DenseAngles(kRows, -kPi / 2, kPi / 2, -0.2f, 0.6f, 2.4f, 0.13f, 0.07f, 3.0f);
  const Expression shapes[5] = {
      {},            // neutral
      {.close = 1},  // EyesClosed
      {.close = 1, .cornerY = 0.0012f, .cornerOut = 0.0022f, .cheek = 0.7f, .nose = 1},  // Pain
      {.close = 0.38f, .cornerY = -0.0026f, .lowerLipUp = 0.0012f},                      // Angry
      {.lowerLid = 0.42f, .cornerY = 0.0045f, .cornerOut = 0.0026f, .cheek = 1},         // Happy
  };
  MeshBuilder builder;
  std::vector<std::vector<Vector3>> shapePositions(5);
  for (int r = 0; r <= kRows; ++r) {
    for (int c = 0; c <= kColumns; ++c) {
      for (int s = 0; s < 5; ++s)
        shapePositions[s].push_back(FacePoint(az[c], el[r], shapes[s], eyeZ));
      const Vector3 p = shapePositions[0].back();
      builder.AddVertex(p, glm::normalize(p + Vector3(0, 0, 1e-4f)), HeadUvOfAngles(az[c], el[r]));
    }
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int a = r * (kColumns + 1) + c, b = a + kColumns + 1;
      if (r > 0) builder.AddTriangle(a, a + 1, b + 1, 0);
      if (r + 1 < kRows) builder.AddTriangle(a, b + 1, b, 0);
    }
  }
  const int gridCount = builder.VertexCount();
  AddEyeballs(builder, eyeZ);
  const int lashFirst = builder.VertexCount();
  AddLashes(builder, eyeZ);
  auto mesh = builder.Build("HeadBody", 2);
  // Smooth normals over the grid; the back seam (under the hair) is welded by hand.
  mesh->RecalculateNormals();
  auto weldSeam = [&](std::vector<Vector3>& normals) {
    for (int r = 0; r <= kRows; ++r) {
      const int a = r * (kColumns + 1), b = a + kColumns;
      const Vector3 n = glm::normalize(normals[a] + normals[b] + Vector3(0, 0, -1e-6f));
      normals[a] = normals[b] = n;
    }
    // The poles share one normal per ring end.
    for (int end = 0; end < 2; ++end) {
      const int row = end == 0 ? 0 : kRows;
      for (int c = 0; c <= kColumns; ++c) {
        normals[row * (kColumns + 1) + c] = Vector3(0, end == 0 ? -1.f : 1.f, 0);
      }
    }
  };
  std::vector<Vector3> neutralNormals = mesh->Normals();
  weldSeam(neutralNormals);
  for (size_t i = 0; i < neutralNormals.size(); ++i) {
    if (glm::length(neutralNormals[i]) < 0.5f)
      neutralNormals[i] = glm::normalize(mesh->Vertices()[i] + Vector3(0, 0, 1e-5f));
  }
  mesh->SetNormals(neutralNormals);
  mesh->RecalculateTangents();
  const char* names[5] = {"", "EyesClosed", "Pain", "Angry", "Happy"};
  platform::Mesh scratch(*mesh);
  for (int s = 1; s < 5; ++s) {
    std::vector<Vector3> positions = mesh->Vertices();
    std::copy(shapePositions[s].begin(), shapePositions[s].end(), positions.begin());
    scratch.SetVertices(positions);
    scratch.SetNormals(neutralNormals);
    scratch.RecalculateNormals();
    std::vector<Vector3> normals = scratch.Normals();
    weldSeam(normals);
    for (size_t i = 0; i < normals.size(); ++i) {
      if (glm::length(normals[i]) < 0.5f) normals[i] = neutralNormals[i];
    }
    std::vector<Vector3> dv(positions.size()), dn(positions.size());
    // The lashes follow the upper lids.
    const std::vector<Vector3> lashes = LashPositions(shapes[s].close, eyeZ);
    for (size_t i = 0; i < lashes.size(); ++i)
      dv[static_cast<size_t>(lashFirst) + i] = lashes[i] - mesh->Vertices()[lashFirst + i];
    for (int i = 0; i < gridCount; ++i) {
      dv[i] = positions[i] - mesh->Vertices()[i];
      dn[i] = normals[i] - neutralNormals[i];
    }
    mesh->AddBlendShapeFrame(names[s], 100, std::move(dv), std::move(dn), {});
  }
  mesh->RecalculateBounds();
  return mesh;
}

FaceSurface::FaceSurface(const platform::Mesh& mesh, int subMesh)
    : positions_(mesh.Vertices()), normals_(mesh.Normals()), uvs_(mesh.Uv()) {
  cells_.resize(static_cast<size_t>(columns_) * rows_);
  const std::vector<int>& tris = mesh.GetTriangles(subMesh);
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const Vector3 &a = positions_[tris[t]], &b = positions_[tris[t + 1]],
                  &c = positions_[tris[t + 2]];
    if (a.z < 0 && b.z < 0 && c.z < 0) continue;
    const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    const int cx0 = std::max(0, static_cast<int>((x0 - minX_) / cell_));
    const int cx1 = std::min(columns_ - 1, static_cast<int>((x1 - minX_) / cell_));
    const int cy0 = std::max(0, static_cast<int>((y0 - minY_) / cell_));
    const int cy1 = std::min(rows_ - 1, static_cast<int>((y1 - minY_) / cell_));
    const int index = static_cast<int>(triangles_.size());
    triangles_.insert(triangles_.end(), {tris[t], tris[t + 1], tris[t + 2]});
    for (int cy = cy0; cy <= cy1; ++cy) {
      for (int cx = cx0; cx <= cx1; ++cx)
        cells_[static_cast<size_t>(cy) * columns_ + cx].push_back(index);
    }
  }
}

std::optional<FaceSurface::Hit> FaceSurface::At(float x, float y) const {
  const int cx = static_cast<int>((x - minX_) / cell_), cy = static_cast<int>((y - minY_) / cell_);
  if (cx < 0 || cy < 0 || cx >= columns_ || cy >= rows_) return std::nullopt;
  std::optional<Hit> best;
  for (int index : cells_[static_cast<size_t>(cy) * columns_ + cx]) {
    const int ia = triangles_[index], ib = triangles_[index + 1], ic = triangles_[index + 2];
    const Vector3 &a = positions_[ia], &b = positions_[ib], &c = positions_[ic];
    const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::abs(det) < 1e-14f) continue;
    const float wa = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / det;
    const float wb = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / det;
    const float wc = 1 - wa - wb;
    if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
    const Vector3 n = glm::normalize(normals_[ia] * wa + normals_[ib] * wb + normals_[ic] * wc);
    if (n.z <= 0.05f) continue;
    const float z = a.z * wa + b.z * wb + c.z * wc;
    if (best && best->position.z >= z) continue;
    best = Hit{
        {x, y, z}, n, uvs_.empty() ? Vector2(0) : uvs_[ia] * wa + uvs_[ib] * wb + uvs_[ic] * wc};
  }
  return best;
}

namespace {

// Head-local (x, y) of the skin under a texel of the head's layout.
Vector2 FaceXYOfUv(Vector2 uv) {
  float az = 0, el = 0;
  HeadAnglesOfUv(uv, az, el);
  const float r = BaseRadius(az, el);
  return {std::sin(az) * std::cos(el) * r, std::sin(el) * r};
}

float EllipseInside(float x, float y, float rx, float ry, float soft) {
  const float q = std::sqrt((x / rx) * (x / rx) + (y / ry) * (y / ry));
  return 1 - SmoothStep(1 - soft, 1 + soft, q);
}

}  // namespace

namespace {

// Head-local (x, y) for every texel of a size x size texture, from a coarse table.
std::vector<Vector2> FaceXYTable(int size) {
  const int coarse = 129;
  std::vector<Vector2> table(static_cast<size_t>(coarse) * coarse);
  for (int j = 0; j < coarse; ++j) {
    for (int i = 0; i < coarse; ++i)
      table[static_cast<size_t>(j) * coarse + i] =
          FaceXYOfUv({i / (coarse - 1.0f), j / (coarse - 1.0f)});
  }
  std::vector<Vector2> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    const float fy = (y + 0.5f) / size * (coarse - 1);
    const int j = std::min(coarse - 2, static_cast<int>(fy));
    const float ty = fy - j;
    for (int x = 0; x < size; ++x) {
      const float fx = (x + 0.5f) / size * (coarse - 1);
      const int i = std::min(coarse - 2, static_cast<int>(fx));
      const float tx = fx - i;
      const Vector2 a = table[static_cast<size_t>(j) * coarse + i],
                    b = table[static_cast<size_t>(j) * coarse + i + 1];
      const Vector2 c = table[static_cast<size_t>(j + 1) * coarse + i],
                    d = table[static_cast<size_t>(j + 1) * coarse + i + 1];
      out[static_cast<size_t>(y) * size + x] =
          (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }
  }
  return out;
}

std::unique_ptr<platform::Texture2D> PaintFace(
    int size, const std::string& name,
    const std::function<Color(float, float, float, float)>& paint) {
  const std::vector<Vector2> xy = FaceXYTable(size);
  return PaintTexture(size, size, name, [&](float u, float v) {
    const int x = std::min(size - 1, static_cast<int>(u * size));
    const int y = std::min(size - 1, static_cast<int>(v * size));
    const Vector2 p = xy[static_cast<size_t>(y) * size + x];
    return paint(u, v, p.x, p.y);
  });
}

// The lips' coverage at head-local (x, y).
float LipMask(float x, float y) {
  const float ax = std::abs(x);
  const float bow = 0.0011f * Gauss(ax - 0.0045f, 0, 0.0035f, 1) - 0.0007f * Gauss(x, 0, 0.002f, 1);
  const float upper = EllipseInside(x, y + 0.0647f - bow * 0.5f, 0.0150f, 0.0040f + bow, 0.09f);
  const float lower = EllipseInside(x, y + 0.0740f, 0.0126f, 0.0054f, 0.1f);
  return std::max(upper * SmoothStep(-0.0702f, -0.0688f, y),
                  lower * (1 - SmoothStep(-0.0695f, -0.0685f, y)));
}

}  // namespace

std::unique_ptr<platform::Texture2D> BuildSkinTexture(uint32_t seed) {
  // Relative colours: the material's _Color carries the tone, so one texture serves every level.
  const Color base(0.96f, 0.96f, 0.96f, 1);
  const Color blush(1.0f, 0.80f, 0.80f, 1);
  const Color lid(0.90f, 0.80f, 0.82f, 1);
  const Color lips(0.86f, 0.52f, 0.55f, 1);
  const Color lash(0.12f, 0.07f, 0.07f, 1);
  return PaintFace(512, "SkinTexture", [&](float u, float v, float x, float y) {
    const float ax = std::abs(x);
    const float broad = FractalNoise(u * 9, v * 9, 2, seed) - 0.5f;
    const float fine = ValueNoise(u * 180, v * 180, seed + 17) - 0.5f;
    // Pores: a sparse scatter of tiny darker specks over the fine grain.
    const float pore = SmoothStep(0.72f, 0.9f, ValueNoise(u * 420, v * 420, seed + 29));
    const float k = 1 + broad * 0.05f + fine * 0.03f - pore * 0.035f;
    Color c(base.r * k, base.g * k, base.b * k, 1);
    // The ears (about u 0.06..0.23 and 0.77..0.94, v 0.2..0.62): rosier, with a shaded bowl
    // inside the rim.
    if (std::abs(std::abs(u - 0.5f) - 0.355f) < 0.085f && v > 0.2f && v < 0.62f) {
      float azimuth = 0, elevation = 0;
      HeadAnglesOfUv({u, v}, azimuth, elevation);
      const float earAz = std::abs(azimuth) - 1.52f, earEl = elevation + 0.17f;
      c = Mix(c, blush, 0.35f * Gauss(earAz, earEl, 0.13f, 0.26f));
      c = Mix(c, Color(0.7f, 0.52f, 0.52f, 1),
              0.45f * Gauss(earAz + 0.02f, earEl + 0.02f, 0.06f, 0.12f));
    }
    if (ax > 0.07f || y < -0.12f || y > 0.08f) return c;
    c = Mix(c, blush, 0.45f * Gauss(ax - 0.041f, y + 0.046f, 0.016f, 0.012f));
    c = Mix(c, blush, 0.25f * Gauss(x, y + 0.045f, 0.006f, 0.005f));
    c = Mix(c, blush, 0.10f * Gauss(x, y - 0.055f, 0.05f, 0.02f));
    // The nose: its side walls a little shaded, its bridge and tip catching the light.
    const float noseLength = SmoothStep(0.0f, -0.012f, y) * (1 - SmoothStep(-0.044f, -0.05f, y));
    c = Mix(c, Color(0.78f, 0.66f, 0.66f, 1),
            0.30f * noseLength * Gauss(ax - 0.0085f, 0, 0.0022f, 1));
    c = Mix(c, Color(1, 0.97f, 0.95f, 1), 0.22f * noseLength * Gauss(x, 0, 0.0022f, 1));
    c = Mix(c, Color(1, 0.95f, 0.93f, 1), 0.25f * Gauss(x + 0.001f, y + 0.044f, 0.003f, 0.0025f));
    // A soft contact shadow along the top of the forehead, where the hairline falls.
    c = Mix(c, Color(0.82f, 0.74f, 0.72f, 1), 0.35f * SmoothStep(0.045f, 0.07f, y));
    const Color lipColor =
        Mix(lips, Color(0.95f, 0.62f, 0.64f, 1), 0.5f * Gauss(x, y + 0.0755f, 0.006f, 0.0022f));
    const float lip = LipMask(x, y);
    // The upper lip faces down and reads a little deeper than the lower.
    const float upperLip = SmoothStep(-0.0705f, -0.0675f, y);
    c = Mix(c, Mix(lipColor, Color(0.72f, 0.38f, 0.42f, 1), 0.45f * upperLip), lip * 0.92f);
    // A crisp vermilion border where the lip meets the skin, and a soft sheen on the lower lip.
    c = Mix(c, Color(0.66f, 0.36f, 0.40f, 1), 0.35f * Saturate(4 * lip * (1 - lip)));
    c = Mix(c, Color(1.0f, 0.86f, 0.86f, 1),
            0.45f * lip * Gauss(x + 0.002f, y + 0.0762f, 0.0045f, 0.0014f));
    // Nostrils: shaded hollows under the nose's wings.
    c = Mix(c, Color(0.45f, 0.26f, 0.26f, 1),
            0.75f * Gauss(ax - 0.0062f, y + 0.0518f, 0.0017f, 0.0009f));
    c = Mix(c, Color(0.8f, 0.6f, 0.6f, 1),
            0.25f * Gauss(ax - 0.0095f, y + 0.0495f, 0.0035f, 0.003f));
    c = Mix(c, Color(0.42f, 0.2f, 0.22f, 1),
            0.6f * Gauss(x, y - FaceLayout::kMouthY, 0.0145f, 0.00038f) *
                SmoothStep(0.019f, 0.012f, ax));
    for (int eye = -1; eye <= 1; eye += 2) {
      const float dx = (x - eye * FaceLayout::kEyeX) * eye, dy = y - FaceLayout::kEyeY;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r > 0.02f) continue;
      c = Mix(c, lid,
              0.55f * (1 - SmoothStep(FaceLayout::kEyeRadius - 0.001f,
                                      FaceLayout::kEyeRadius + 0.003f, r)));
      const float halfWidth = FaceLayout::kEyeHalfWidth;
      const float s = Saturate(1 - (dx / halfWidth) * (dx / halfWidth));
      const float lean = 0.0012f * (dx / halfWidth);
      const float top = FaceLayout::kEyeTop * std::pow(s, 0.75f) + lean;
      const float bottom = FaceLayout::kEyeBottom * std::pow(s, 0.9f) + lean * 0.5f;
      const float meet = bottom + 0.28f * (top - bottom);
      const float inside = SmoothStep(-halfWidth - 0.0022f, -halfWidth + 0.001f, dx) *
                           (1 - SmoothStep(halfWidth, halfWidth + 0.0032f, dx));
      const float wing = 1 + 0.8f * SmoothStep(0.2f * halfWidth, halfWidth, dx);
      const float upperLine = Gauss(dy - top - 0.0004f, 0, 0.0005f * wing, 1) * inside;
      const float meetLine = Gauss(dy - meet, 0, 0.00045f * wing, 1) * inside * (s > 0 ? 1.f : 0.f);
      // The open lid's line is soft eyeliner (the lashes themselves are geometry that closes
      // with the lid); the crease where the closed lids meet stays painted.
      c = Mix(c, lash, Saturate(0.3f * upperLine + 0.7f * meetLine));
    }
    return c;
  });
}

std::unique_ptr<platform::Texture2D> BuildMakeUpTexture() {
  return PaintFace(256, "MakeUpTexture", [](float, float, float x, float y) {
    const float ax = std::abs(x);
    const float cheeks = 0.35f * Gauss(ax - 0.043f, y + 0.043f, 0.014f, 0.01f);
    const float lips = 0.55f * LipMask(x, y);
    float shadow = 0;
    for (int eye = -1; eye <= 1; eye += 2) {
      const float dx = (x - eye * FaceLayout::kEyeX) * eye, dy = y - FaceLayout::kEyeY;
      shadow = std::max(shadow, 0.35f * Gauss(dx - 0.002f, dy - 0.007f, 0.011f, 0.004f));
    }
    Color c(0.93f, 0.55f, 0.6f, 0);
    if (lips > cheeks) c = Color(0.82f, 0.3f, 0.38f, 0);
    if (shadow > std::max(cheeks, lips)) c = Color(0.72f, 0.55f, 0.7f, 0);
    c.a = Saturate(std::max({cheeks, lips, shadow}));
    return c;
  });
}

std::unique_ptr<platform::Texture2D> BuildEyeTexture(const Color& iris) {
  return PaintTexture(256, 256, "EyeTexture", [&](float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f, q = std::sqrt(dx * dx + dy * dy);
    // Outside the eyeball's disk (its back pole is at q 0.5): the lashes' colour.
    if (q > 0.56f) return Color(0.07f, 0.045f, 0.045f, 1);
    const float angle = std::atan2(dy, dx);
    Color sclera = Mix(Color(0.97f, 0.96f, 0.94f, 1), Color(0.9f, 0.82f, 0.8f, 1),
                       SmoothStep(0.12f, 0.35f, q));
    const float irisR = 0.098f, pupilR = 0.04f;
    const float streak = 0.5f + 0.5f * std::sin(angle * 23) * std::sin(angle * 7 + q * 60);
    Color irisColor = Mix(Color(iris.r * 1.35f, iris.g * 1.3f, iris.b * 1.2f, 1), iris,
                          SmoothStep(0.045f, 0.09f, q));
    irisColor =
        Mix(irisColor, Color(iris.r * 0.7f, iris.g * 0.7f, iris.b * 0.7f, 1), streak * 0.35f);
    Color c = Mix(sclera, irisColor, 1 - SmoothStep(irisR - 0.006f, irisR, q));
    c = Mix(c, Color(iris.r * 0.35f, iris.g * 0.35f, iris.b * 0.4f, 1),
            Gauss(q - irisR + 0.004f, 0, 0.0045f, 1) * 0.9f);
    c = Mix(c, Color(0.03f, 0.025f, 0.03f, 1), 1 - SmoothStep(pupilR - 0.004f, pupilR + 0.002f, q));
    const float glint = Gauss(dx + 0.03f, dy - 0.034f, 0.011f, 0.011f);
    const float glint2 = Gauss(dx - 0.028f, dy + 0.03f, 0.006f, 0.006f);
    c = Mix(c, Color(1, 1, 1, 1), Saturate(1.6f * glint + 0.7f * glint2));
    return c;
  });
}

}  // namespace game::content
