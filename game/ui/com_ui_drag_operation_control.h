// Relays a UI element's drag, click and press notifications to plain handler slots, and counts
// the pointers held on it so that NoPressEvent marks the moment the last of them is released.
//
// DragEvent gets phase 0 when a drag begins, 1 on every drag frame and 2 when it ends; the
// pointer record is passed through unchanged. PressEvent gets true on pointer down and false on
// pointer up. The count never drops below zero: an up without a matching down (the press began
// before this element was enabled) still ends in NoPressEvent. Disabling the element forgets the
// held pointers, since their ups no longer reach it. An empty slot is skipped.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/behaviour.h"
#include "platform/ui/pointer_handlers.h"

namespace game {

class ComUiDragOperationControl : public platform::Behaviour,
                                  public platform::IBeginDragHandler,
                                  public platform::IDragHandler,
                                  public platform::IEndDragHandler,
                                  public platform::IPointerClickHandler,
                                  public platform::IPointerDownHandler,
                                  public platform::IPointerUpHandler {
 public:
  // DragEvent phases.
  static constexpr int kDragBegan = 0;
  static constexpr int kDragging = 1;
  static constexpr int kDragEnded = 2;

  ComUiDragOperationControl() = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::function<void(int phase, platform::PointerEventData& data)> DragEvent;
  std::function<void(platform::PointerEventData& data)> ClickEvent;
  std::function<void(bool pressed, platform::PointerEventData& data)> PressEvent;
  std::function<void()> NoPressEvent;

  // Pointers currently held on the element.
  int TouchNum() const { return m_touchNum; }

  void OnBeginDrag(platform::PointerEventData& data) override;
  void OnDrag(platform::PointerEventData& data) override;
  void OnEndDrag(platform::PointerEventData& data) override;
  void OnPointerClick(platform::PointerEventData& data) override;
  void OnPointerDown(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;

 protected:
  void OnDisable() override { m_touchNum = 0; }

 private:
  int m_touchNum = 0;
};

}  // namespace game
