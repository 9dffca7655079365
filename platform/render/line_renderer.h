// Draws a polyline as a strip that faces the camera, with widths and colours interpolated from
// start to end along its length.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

class LineRenderer : public Renderer {
 public:
  LineRenderer() = default;
  LineRenderer(const LineRenderer& other);
  ~LineRenderer() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or drops points from the end.
  void SetPositionCount(int count);
  Vector3 GetPosition(int index) const;
  // An index outside the points is an error naming the renderer.
  void SetPosition(int index, Vector3 position);
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& Positions() const { return positions_; }

  // Points are world positions, else local to this object.
  bool UseWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(const Color& color) { startColor_ = color; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(const Color& color) { endColor_ = color; }

  Bounds WorldBounds() const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

  // The strip for a camera at `eye` (world space), as drawn: 2 vertices per point.
  void BuildStrip(Vector3 eye, Mesh& mesh) const;

 private:
  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  std::unique_ptr<Mesh> strip_;
};

}  // namespace platform
