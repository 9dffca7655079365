/*
 * Turns a list of points into a camera-facing ribbon of triangles. CollectDraws rebuilds the
 * ribbon from the camera's position on each call that has a material and at least two points, then
 * hands out a draw item pointing at the mesh this renderer owns. BuildStrip takes the points to
 * world space, measures distance along them, picks a side direction per segment, and emits two
 * vertices per point and two triangles per segment.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace platform {

// strip_ is left out: it is an owned scratch mesh, and the copy makes its own when it first draws.
LineRenderer::LineRenderer(const LineRenderer& other)
    : Renderer(other),
      positions_(other.positions_),
      useWorldSpace_(other.useWorldSpace_),
      loop_(other.loop_),
      startWidth_(other.startWidth_),
      endWidth_(other.endWidth_),
      startColor_(other.startColor_),
      endColor_(other.endColor_) {}

LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositionCount(int count) {
  positions_.resize(count < 0 ? 0 : count, Vector3(0));
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer [" + (GetGameObject() ? GetGameObject()->Name() : Name()) +
               "]: GetPosition index " + std::to_string(index) + " outside its " +
               std::to_string(PositionCount()) + " points");
    return Vector3(0);
  }
  return positions_[index];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer [" + (GetGameObject() ? GetGameObject()->Name() : Name()) +
               "]: SetPosition index " + std::to_string(index) + " outside its " +
               std::to_string(PositionCount()) + " points");
    return;
  }
  positions_[index] = position;
}

Bounds LineRenderer::WorldBounds() const {
  Bounds b(positions_.empty() ? Vector3(0) : positions_[0], Vector3(0));
  for (const Vector3& p : positions_) {
    b.Encapsulate(useWorldSpace_ ? p : GetTransform()->TransformPoint(p));
  }
  b.extents += Vector3(std::max(startWidth_, endWidth_) * 0.5f);
  return b;
}

void LineRenderer::BuildStrip(Vector3 eye, Mesh& mesh) const {
  std::vector<Vector3> points;
  points.reserve(positions_.size() + 1);
  for (const Vector3& p : positions_) {
    points.push_back(useWorldSpace_ ? p : GetTransform()->TransformPoint(p));
  }
  if (loop_ && points.size() > 2) points.push_back(points.front());
  // Cleared before the size check, so a line too short to draw leaves an empty mesh rather than
  // the previous strip.
  mesh.Clear();
  if (points.size() < 2) return;
  std::vector<float> along(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i) {
    along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
  }
  // When all points coincide the length is 0; dividing by 1 instead gives each point t = 0.
  const float total = along.back() > 0 ? along.back() : 1.0f;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  // Each segment's side: across the segment, in the plane facing the eye. A point between two
  // segments takes the bisector, lengthened so that both segments keep their width (a miter,
  // limited at sharp turns).
  std::vector<Vector3> segmentSide(points.size() - 1, Vector3(0));
  Vector3 lastSide(1, 0, 0);
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    Vector3 side = glm::cross(points[k + 1] - points[k], eye - points[k]);
    // The cross product vanishes when two points coincide or the segment points straight at the
    // eye; the previous segment's side then serves, or the x axis at the start.
    if (glm::length(side) < 1e-9f) {
      side = lastSide;
    } else {
      side = glm::normalize(side);
    }
    segmentSide[k] = lastSide = side;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    // An end point has one segment, so both lookups give the same side and the miter comes out as
    // 1.
    const Vector3 before = segmentSide[i > 0 ? i - 1 : 0];
    const Vector3 after = segmentSide[i < segmentSide.size() ? i : segmentSide.size() - 1];
    Vector3 side = before + after;
    float miter = 1.0f;
    if (glm::length(side) < 1e-6f) {
      side = after;
    } else {
      side = glm::normalize(side);
      // At a 90 degree turn the dot product is 0.707 and the side grows 1.41 times; the 0.35 floor
      // caps the growth at about 2.86, reached at turns of roughly 139 degrees.
      miter = 1.0f / std::max(glm::dot(side, after), 0.35f);
    }
    const Vector3 toEye = eye - points[i];
    const float t = along[i] / total;
    const float half = (startWidth_ + (endWidth_ - startWidth_) * t) * 0.5f * miter;
    const Color32 c(Color::LerpUnclamped(startColor_, endColor_, t));
    const Vector3 facing = glm::length(toEye) > 0 ? glm::normalize(toEye) : Vector3(0, 0, -1);
    vertices.push_back(points[i] - side * half);
    vertices.push_back(points[i] + side * half);
    normals.push_back(facing);
    normals.push_back(facing);
    uv.emplace_back(t, 0.0f);
    uv.emplace_back(t, 1.0f);
    colors.push_back(c);
    colors.push_back(c);
  }
  std::vector<int> triangles;
  // Each triangle winds clockwise as the eye sees it (front facing), whichever way the side
  // vector came out.
  auto add = [&](int a, int b, int c) {
    const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (glm::dot(n, eye - vertices[a]) < 0.0f) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  };
  for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
    // Point i owns vertices 2i and 2i + 1, so segment 1 joins vertices 2 to 5 as triangles (2, 3,
    // 4) and (3, 5, 4), before add swaps the last two where the winding needs it.
    const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    add(a, b, c);
    add(b, d, c);
  }
  mesh.SetVertices(std::move(vertices));
  mesh.SetNormals(std::move(normals));
  mesh.SetUv(std::move(uv));
  mesh.SetColors32(std::move(colors));
  mesh.SetTriangles(std::move(triangles));
  mesh.RecalculateBounds();
}

void LineRenderer::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
  Material* material = GetMaterial();
  if (material == nullptr || positions_.size() < 2) return;
  if (!strip_) strip_ = std::make_unique<Mesh>("line strip");
  BuildStrip(camera.GetTransform()->Position(), *strip_);
  // The vertices are already in world space, hence the identity matrix. The item borrows strip_,
  // which the next call overwrites, so it must be used before then and while this renderer lives.
  out.push_back({strip_.get(), 0, material, Matrix4x4(1.0f), this});
}

}  // namespace platform
