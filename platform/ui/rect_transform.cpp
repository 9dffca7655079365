/*
 * Computes a UI element's rectangle and local position from its parent's rect, its anchors, pivot,
 * size delta and anchored position. Sizes are computed on request by climbing the parents, while
 * positions are pushed down the tree by ApplyLayout(). The anchored position and the local
 * position describe the same place, and appliedLocal_ tells which one changed last. A setter
 * therefore reads back an outside move first, then changes its field, then lays out the subtree.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/game_object.h"

namespace platform {

Rect RectTransform::ParentRect() const {
  // GetRect() calls back into this method, so the climb ends at the first ancestor whose parent is
  // not a RectTransform.
  if (const auto* parent = dynamic_cast<const RectTransform*>(Parent())) return parent->GetRect();
  return Rect();
}

Rect RectTransform::GetRect() const {
  return RectFrom(ParentRect());
}

Rect RectTransform::RectFrom(const Rect& parent) const {
  // With a parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 10, the width is 200 *
  // 0.5 + 10 = 110; a pivot of 0.5 then puts x at -55.
  Vector2 size = Vector2(parent.width, parent.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  Vector2 min(parentRect.x, parentRect.y);
  Vector2 size(parentRect.width, parentRect.height);
  return min + size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::SyncFromLocalPosition(const Rect& parentRect) const {
  Vector2 local(LocalPosition());
  // An unchanged local position means the stored anchored position still holds.
  if (local == appliedLocal_) return;
  anchoredPosition_ = local - AnchorReference(parentRect);
  appliedLocal_ = local;
}

Vector2 RectTransform::AnchoredPosition() const {
  SyncFromLocalPosition(ParentRect());
  return anchoredPosition_;
}

void RectTransform::BeginChange() {
  // Must run before the field changes, because an outside move has to be read back against the old
  // anchors and pivot.
  SyncFromLocalPosition(ParentRect());
}

void RectTransform::ApplyLayout() {
  ApplyLayout(ParentRect());
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
  SyncFromLocalPosition(parentRect);
  Vector2 local = AnchorReference(parentRect) + anchoredPosition_;
  Vector3 current = LocalPosition();
  if (local.x != current.x || local.y != current.y) {
    SetLocalPosition(Vector3(local, current.z));
  }
  appliedLocal_ = local;
  // Passing the rect down spares each child the climb through its parents.
  if (!Children().empty()) LayoutChildren(*this, RectFrom(parentRect));
}

void RectTransform::LayoutChildren(Transform& node, const Rect& rect) {
  // Elements under a plain transform measure against an empty rect, like any element whose
  // parent has none.
  for (Transform* child : node.Children()) {
    if (auto* element = dynamic_cast<RectTransform*>(child)) {
      element->ApplyLayout(rect);
    } else {
      LayoutChildren(*child, Rect());
    }
  }
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  BeginChange();
  anchorMin_ = anchor;
  ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  BeginChange();
  anchorMax_ = anchor;
  ApplyLayout();
}

void RectTransform::SetPivot(Vector2 pivot) {
  BeginChange();
  pivot_ = pivot;
  ApplyLayout();
}

// Does not call BeginChange(): the new position replaces any outside move.
void RectTransform::SetAnchoredPosition(Vector2 position) {
  anchoredPosition_ = position;
  // The local position is now stale on purpose; mark it as ours so the next sync keeps
  // `position`.
  appliedLocal_ = Vector2(LocalPosition());
  ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 size) {
  BeginChange();
  sizeDelta_ = size;
  ApplyLayout();
}

Vector2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  Vector2 change = offset - OffsetMin();
  BeginChange();
  sizeDelta_ -= change;
  // Shifts the pivot so that the upper-right corner stays put. With size 100, pivot 0.5 and
  // position 0, moving the minimum from -50 to -30 gives size 80 and position 10, and the maximum
  // remains 50.
  anchoredPosition_ += change * (Vector2(1.0f) - pivot_);
  ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  Vector2 change = offset - OffsetMax();
  BeginChange();
  sizeDelta_ += change;
  anchoredPosition_ += change * pivot_;
  ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = static_cast<int>(axis);
  Rect parent = ParentRect();
  float parentSize = i == 0 ? parent.width : parent.height;
  Vector2 delta = sizeDelta_;
  // Solves the size formula of RectFrom() for the delta: a size of 150 in a parent 200 wide with
  // anchors at 0.25 and 0.75 needs 150 - 100 = 50.
  delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Rect r = GetRect();
  corners[0] = TransformPoint(Vector3(r.x, r.y, 0));
  corners[1] = TransformPoint(Vector3(r.x, r.YMax(), 0));
  corners[2] = TransformPoint(Vector3(r.XMax(), r.YMax(), 0));
  corners[3] = TransformPoint(Vector3(r.XMax(), r.y, 0));
}

bool RectTransform::ContainsWorldPoint(Vector3 worldPoint) const {
  // Testing in local space lets the plain bounds check below work for rotated and scaled elements.
  Vector3 local = InverseTransformPoint(worldPoint);
  Rect r = GetRect();
  return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

RectTransform* GetRectTransform(const GameObject* object) {
  return object ? dynamic_cast<RectTransform*>(object->GetTransform()) : nullptr;
}

}  // namespace platform
