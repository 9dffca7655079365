#include "game/ui/com_ui_drag_operation_control.h"

#include <algorithm>

namespace game {

void ComUiDragOperationControl::OnBeginDrag(platform::PointerEventData& data) {
  if (DragEvent) DragEvent(kDragBegan, data);
}

void ComUiDragOperationControl::OnDrag(platform::PointerEventData& data) {
  if (DragEvent) DragEvent(kDragging, data);
}

void ComUiDragOperationControl::OnEndDrag(platform::PointerEventData& data) {
  if (DragEvent) DragEvent(kDragEnded, data);
}

void ComUiDragOperationControl::OnPointerClick(platform::PointerEventData& data) {
  if (ClickEvent) ClickEvent(data);
}

void ComUiDragOperationControl::OnPointerDown(platform::PointerEventData& data) {
  // The handler may destroy this element at once: it runs from a copy, and the count is only
  // touched while the element lives.
  const platform::Handle<ComUiDragOperationControl> self(this);
  if (auto handler = PressEvent) handler(true, data);
  if (!self) return;
  ++m_touchNum;
}

void ComUiDragOperationControl::OnPointerUp(platform::PointerEventData& data) {
  const platform::Handle<ComUiDragOperationControl> self(this);
  if (auto handler = PressEvent) handler(false, data);
  if (!self) return;
  m_touchNum = std::max(0, m_touchNum - 1);
  if (m_touchNum == 0 && NoPressEvent) NoPressEvent();
}

}  // namespace game
