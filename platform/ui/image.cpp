/*
 * Turns a sprite, a colour and a fill setting into triangles over the element's rect. The setters
 * store a value and mark the vertices dirty; the next Geometry() call then reaches
 * OnPopulateMesh(), which emits one quad for simple and straight fills and hands radial fills to
 * AddRadial(). Shapes are worked out in a unit square and mapped to the rect and the sprite's uv
 * range by the same fractions, so a partial fill crops the picture instead of squeezing it.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// The point where the ray from the centre of the unit square at `degrees` leaves it.
Vector2 SquareEdgePoint(float degrees) {
  float radians = degrees * kDeg2Rad;
  Vector2 d(std::cos(radians), std::sin(radians));
  // Scales the direction until its larger component reaches 0.5, the distance from the centre to a
  // side. At 45 degrees both components are about 0.707, so t is about 0.707 and the result is the
  // corner (1, 1).
  float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return Vector2(0.5f) + d * t;
}

float Wrap360(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input: -45 stays -45 there and becomes 315 here.
  return w < 0.0f ? w + 360.0f : w;
}

}  // namespace

void Image::SetSprite(Handle<Sprite> sprite) {
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}

void Image::SetType(ImageType type) {
  type_ = type;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  fillMethod_ = method;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  fillClockwise_ = clockwise;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  float clamped = std::clamp(amount, 0.0f, 1.0f);
  // NaN passes through the clamp and compares unequal to everything, so it is turned into an empty
  // fill before the comparison below.
  if (std::isnan(amount)) clamped = 0.0f;
  if (clamped == fillAmount_) return;
  fillAmount_ = clamped;
  SetVerticesDirty();
}

void Image::SetNativeSize() {
  Sprite* sprite = sprite_.Get();
  RectTransform* rect = GetRectTransform();
  if (sprite == nullptr || rect == nullptr) return;
  float scale = 100.0f / sprite->PixelsPerUnit();
  // With both anchors at one point the parent's size drops out, so the size delta is the whole
  // size. A sprite 64 pixels wide at 200 pixels per unit becomes 32 wide.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(Vector2(sprite->TextureRect().width, sprite->TextureRect().height) * scale);
}

Texture* Image::MainTexture() const {
  Sprite* sprite = sprite_.Get();
  return sprite ? sprite->GetTexture() : nullptr;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  Rect r = GetRectTransform()->GetRect();
  Sprite* sprite = sprite_.Get();
  Rect uv(0, 0, 1, 1);
  if (sprite != nullptr) {
    Vector2 min = sprite->UvMin(), max = sprite->UvMax();
    uv = Rect(min.x, min.y, max.x - min.x, max.y - min.y);
  }
  Color32 c(GetColor());
  auto vertex = [&](float u, float v) {
    return MakeVertex(r.x + u * r.width, r.y + v * r.height, c,
                      Vector2(uv.x + u * uv.width, uv.y + v * uv.height));
  };
  auto quad = [&](float u0, float v0, float u1, float v1) {
    UiVertex q[4] = {vertex(u0, v0), vertex(u0, v1), vertex(u1, v1), vertex(u1, v0)};
    vh.AddQuad(q);
  };
  // Simple images ignore the fill amount, even when it is 0.
  if (type_ == ImageType::Simple) {
    quad(0, 0, 1, 1);
    return;
  }
  if (fillAmount_ <= 0.0f) return;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      // Any origin other than 1 fills from the left. With origin 1 and an amount of 0.25 the quad
      // spans u from 0.75 to 1.
      if (fillOrigin_ == 1)
        quad(1.0f - fillAmount_, 0, 1, 1);
      else
        quad(0, 0, fillAmount_, 1);
      return;
    case FillMethod::Vertical:
      if (fillOrigin_ == 1)
        quad(0, 1.0f - fillAmount_, 1, 1);
      else
        quad(0, 0, 1, fillAmount_);
      return;
    case FillMethod::Radial360:
      AddRadial(vh, r, uv, c);
      return;
  }
}

void Image::AddRadial(VertexHelper& vh, const Rect& r, const Rect& uv, Color32 color) const {
  // A full circle is the whole rect, so one quad replaces the fan.
  if (fillAmount_ >= 1.0f) {
    UiVertex q[4] = {MakeVertex(r.x, r.y, color, {uv.x, uv.y}),
                     MakeVertex(r.x, r.YMax(), color, {uv.x, uv.YMax()}),
                     MakeVertex(r.XMax(), r.YMax(), color, {uv.XMax(), uv.YMax()}),
                     MakeVertex(r.XMax(), r.y, color, {uv.XMax(), uv.y})};
    vh.AddQuad(q);
    return;
  }
  // Angles in the normalized square, counter-clockwise from +x; clockwise sweeps go down.
  static constexpr float kOriginAngle[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  float start = kOriginAngle[std::clamp(fillOrigin_, 0, 3)];
  float direction = fillClockwise_ ? -1.0f : 1.0f;
  float sweep = 360.0f * fillAmount_;
  // The outline: the start point, the square's corners passed on the way, the end point.
  std::vector<Vector2> outline{SquareEdgePoint(start)};
  std::vector<float> corners;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Distance from the start to this corner along the sweep. From the top (90) clockwise, corner
    // 45 gives 45 and corner 135 gives 315; with an amount of 0.25 the sweep is 90, so just the
    // first is kept.
    float offset = Wrap360((corner - start) * direction);
    if (offset > 0.0f && offset < sweep) corners.push_back(offset);
  }
  // The corners were tested in a fixed order, but the fan needs them in the order the sweep meets
  // them.
  std::sort(corners.begin(), corners.end());
  for (float offset : corners) outline.push_back(SquareEdgePoint(start + direction * offset));
  outline.push_back(SquareEdgePoint(start + direction * sweep));
  auto vertex = [&](Vector2 n) {
    return MakeVertex(r.x + n.x * r.width, r.y + n.y * r.height, color,
                      Vector2(uv.x + n.x * uv.width, uv.y + n.y * uv.height));
  };
  // The helper may already hold vertices, so triangle indices start from its current count.
  int centre = vh.VertexCount();
  vh.AddVert(vertex(Vector2(0.5f)));
  for (Vector2 point : outline) vh.AddVert(vertex(point));
  for (int i = 0; i + 1 < static_cast<int>(outline.size()); ++i) {
    vh.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
  }
}

}  // namespace platform
