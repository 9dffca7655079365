/*
 * Samples four strokes around a brow and turns them into line objects on the skin and into soft
 * marks in texture space. Both outputs start from GuideStroke, whose flat (x, y) points are looked
 * up on the FaceSurface: lines take the hit's position and normal, marks take its uv. Because they
 * share that path, changing a stroke's range moves the visible line and its mark together. Nothing
 * is kept between calls, and the caller owns the returned template or texture.
 */
#include "game/content/guide_line_generator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/content/brow_generator.h"
#include "game/content/head_generator.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"

namespace game::content {
namespace {

// s picks the edge: -1 is the lower one, 1 the upper. The extra 0.0009 puts the point just outside
// the brow's half height rather than on its outline.
Vector2 EdgePoint(float t, float s, int side) {
  const BrowPoint p = BrowArc(t, side);
  return p.center + Vector2(0, s * (p.halfHeight + 0.0009f));
}

platform::GameObject* Line(platform::GameObject& parent, const std::string& name,
                           const std::vector<Vector2>& points, const FaceSurface& skin,
                           platform::Material* material, float width, Color color) {
  platform::GameObject* line = platform::GameObject::Create(name, parent.GetTransform());
  auto* renderer = line->AddComponent<platform::LineRenderer>();
  renderer->SetMaterial(material);
  renderer->SetStartWidth(width);
  renderer->SetEndWidth(width * 0.8f);
  renderer->SetStartColor(color);
  renderer->SetEndColor(color);
  renderer->SetUseWorldSpace(true);
  std::vector<Vector3> positions;
  for (size_t i = 0; i < points.size(); ++i) {
    platform::GameObject* point = platform::GameObject::Create(
        std::string("p").append(std::to_string(i)), line->GetTransform());
    const auto hit = skin.At(points[i].x, points[i].y);
    // The lift along the normal keeps the line from coinciding with the skin. A miss falls back to
    // a fixed depth instead of being skipped, so the child count and the p indices still match the
    // input points.
    const Vector3 p = hit ? hit->position + hit->normal * 0.0004f : Vector3(points[i], 0.07f);
    point->GetTransform()->SetLocalPosition(p);
    positions.push_back(p);
  }
  renderer->SetPositions(positions);
  return line;
}

}  // namespace

std::vector<Vector2> GuideStroke(int stroke, int side, int points) {
  std::vector<Vector2> out;
  for (int i = 0; i < points; ++i) {
    // f runs from 0 to 1 with both ends included: for 8 points, i = 7 gives 7 / 7 = 1. A single
    // point would divide by zero, so it takes f = 0.
    const float f = points > 1 ? static_cast<float>(i) / (points - 1) : 0;
    switch (stroke) {
      case 0:
        out.push_back(EdgePoint(0.02f + 0.93f * f, -1, side));
        break;
      case 1:
        out.push_back(EdgePoint(0.02f + 0.60f * f, 1, side));
        break;
      case 2:
        // Starts at t = 0.62, where stroke 1 ends (0.02 + 0.60), so the two upper strokes meet
        // without a gap.
        out.push_back(EdgePoint(0.62f + 0.38f * f, 1, side));
        break;
      default: {
        // The tail: from the lower edge near the tail up to the brow's end point.
        const Vector2 a = EdgePoint(0.80f, -1, side), b = BrowArc(1.02f, side).center;
        // The sine term bows the line upward by up to 0.0008 at f = 0.5 and fades to about zero at
        // both ends, leaving a and b in place.
        out.push_back(a + (b - a) * f + Vector2(0, 0.0008f * std::sin(f * 3.14159f)));
        break;
      }
    }
  }
  return out;
}

std::unique_ptr<platform::Template> BuildGuideLineTemplate(int side, const FaceSurface& skin) {
  auto t = std::make_unique<platform::Template>("GuideLines");
  platform::GameObject* root = t->Root();
  root->SetName("GuideLines");
  platform::Material* material =
      platform::Resources::Load<platform::Material>("materials/guide_line").Get();
  platform::GameObject* normal = platform::GameObject::Create("Normal", root->GetTransform());
  platform::GameObject* real = platform::GameObject::Create("Real", root->GetTransform());
  for (int k = 0; k < kGuideStrokeCount; ++k) {
    const std::vector<Vector2> stroke = GuideStroke(k, side, 8);
    Line(*normal, "line_" + std::to_string(k), stroke, skin, material, 0.0007f,
         Color(1.0f, 0.93f, 0.96f, 0.95f));
    Line(*real, "line_" + std::to_string(k), {stroke.front(), stroke.back()}, skin, material,
         0.0007f, Color(1, 1, 1, 0.6f));
  }
  // Two samples give only f = 0 and f = 1, so this line has the same ends as line_0 under "Real".
  const std::vector<Vector2> first = GuideStroke(0, side, 2);
  Line(*root, "Control", first, skin, material, 0.0009f, Color(0.93f, 0.45f, 0.62f, 1));
  return t;
}

std::unique_ptr<platform::Texture2D> BuildGuideMarkTexture(int stroke, int side,
                                                           const FaceSurface& skin) {
  constexpr int kSize = 512;
  std::vector<Vector2> path;
  for (const Vector2& p : GuideStroke(stroke, side, 48)) {
    // Misses are dropped here, so the segments below bridge straight across any gap.
    if (const auto hit = skin.At(p.x, p.y)) path.push_back(hit->uv * static_cast<float>(kSize));
  }
  auto texture = platform::Texture2D::Create(kSize, kSize, platform::TextureFormat::RGBA32, false,
                                             "GuideMark_" + std::to_string(stroke));
  if (path.size() < 2) return texture;
  float x0 = kSize, y0 = kSize, x1 = 0, y1 = 0;
  for (const Vector2& p : path) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  const float half = 1.6f, soft = 1.8f;
  // Must stay above half + soft = 3.4 pixels, the distance where alpha reaches zero, or the box
  // would clip the soft edge.
  const int margin = 5;
  // Written straight into the (clear) texture around the stroke: no whole-texture temporary.
  for (int y = std::max(0, static_cast<int>(y0) - margin);
       y <= std::min(kSize - 1, static_cast<int>(y1) + margin); ++y) {
    for (int x = std::max(0, static_cast<int>(x0) - margin);
         x <= std::min(kSize - 1, static_cast<int>(x1) + margin); ++x) {
      const Vector2 q(x + 0.5f, y + 0.5f);
      float best = 1e9f;
      for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vector2 a = path[i], ab = path[i + 1] - a;
        // Clamping t measures to the segment's ends rather than its endless line, which rounds the
        // caps. The 1e-6 floor covers coinciding points: ab is zero, t becomes 0 and the distance
        // is taken to a.
        const float t =
            std::clamp(glm::dot(q - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
        best = std::min(best, glm::length(q - (a + ab * t)));
      }
      const float alpha = 1 - SmoothStep(half, half + soft, best);
      if (alpha > 0) {
        const uint8_t a8 = static_cast<uint8_t>(alpha * 235.0f + 0.5f);
        texture->SetPixel32(x, y, Color32(255, 255, 255, a8));
      }
    }
  }
  // The mark is only read on the CPU (blended into the detail layer) and never drawn, so no GL
  // copy is made: it would hold another megabyte for nothing.
  return texture;
}

}  // namespace game::content
