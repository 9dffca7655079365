// Rect transforms: the transform of a UI element, a rectangle placed relative to its parent's.
//
// The rectangle's corners follow the parent rectangle through two anchors (normalized points of
// the parent rect); `sizeDelta` is how much bigger the rect is than the span between the anchors,
// and `anchoredPosition` is the offset of the pivot from the anchors' reference point (the
// anchors blended by the pivot). The local position's x and y are derived from these: setting
// any of them moves the element, and its children, at once. Moving the element through the
// Transform API instead (SetLocalPosition, SetPosition, a move tween, re-parenting) is honoured:
// the anchored position is read back from the new local position the next time it is needed.
// The z of the local position is left as set. A rect transform whose parent has no rect (a
// plain Transform, or none) measures against an empty parent rect at the parent's origin.
#pragma once

#include "platform/math/rect.h"
#include "platform/scene/transform.h"

namespace platform {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Transform {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;

  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 anchor);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 anchor);
  // Normalized point of the rect that the position, rotation and scale pivot around.
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size);
  // The lower-left and upper-right corners relative to the anchors that they follow.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 offset);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 offset);

  // The rectangle in local units, relative to the pivot: x = -pivot.x * width.
  Rect GetRect() const;
  // Sets the size along one axis, keeping the anchors (changes sizeDelta).
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // World corners in the order bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // Whether `worldPoint`, brought into local space and dropped onto the rect's plane, lies in
  // the rect (edges included).
  bool ContainsWorldPoint(Vector3 worldPoint) const;

  // Places this element from its parent's rect and then its whole subtree, top-down. The UI
  // system runs this once a frame for every canvas; setters run it for the subtree they change.
  void ApplyLayout();

 private:
  // The parent's rect, or an empty rect at the origin when the parent has none.
  Rect ParentRect() const;
  Rect RectFrom(const Rect& parentRect) const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Re-derives the anchored position when the local position was moved from outside.
  void SyncFromLocalPosition(const Rect& parentRect) const;
  void ApplyLayout(const Rect& parentRect);
  static void LayoutChildren(Transform& node, const Rect& rect);
  // Before a setter changes how the element is anchored: keep any outside move.
  void BeginChange();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 anchoredPosition_{0.0f, 0.0f};
  // The local x, y this element last placed itself at; any other value came from outside.
  mutable Vector2 appliedLocal_{0.0f, 0.0f};
};

// The RectTransform of `object`'s transform, or null when it has a plain Transform.
class GameObject;
RectTransform* GetRectTransform(const GameObject* object);

}  // namespace platform
