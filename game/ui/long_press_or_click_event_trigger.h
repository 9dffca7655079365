// Tells a long press on a UI element from a click.
//
// A press that stays down and inside the element for longer than `durationThreshold` seconds of
// game time (strictly longer) is long: from the frame it passes the threshold the press counts as
// long and its click is swallowed, and OnLongPress is raised two frames later (the third frame
// counted from the one that passed the threshold) if the pointer is still down and inside then.
// A release in those frames cancels OnLongPress and the press ends in OnClick; leaving the
// element before that cancels OnLongPress (and the click stays swallowed). So a press released
// over the element raises exactly one of OnLongPress and OnClick, and OnLongPress at most once
// per press. A shorter press ends in OnClick.
// OnPointDown and OnPointUp report the pointer going down and coming up. Handlers are plain slots;
// an empty one is skipped.
//
// The element also forgets a press when it is disabled or deactivated (no pointer event reaches it
// meanwhile, so the press would otherwise stay down for ever).
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/behaviour.h"
#include "platform/ui/pointer_handlers.h"

namespace game {

class LongPressOrClickEventTrigger : public platform::Behaviour,
                                     public platform::IPointerDownHandler,
                                     public platform::IPointerUpHandler,
                                     public platform::IPointerExitHandler,
                                     public platform::IPointerClickHandler {
 public:
  LongPressOrClickEventTrigger() = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // Frames from the one that passes the threshold to the one that raises OnLongPress, counting
  // both.
  static constexpr int kLongPressFrames = 3;

  float durationThreshold = 1.0f;
  std::function<void()> OnLongPress;
  std::function<void()> OnClick;
  std::function<void()> OnPointDown;
  std::function<void()> OnPointUp;

  bool IsPointerDown() const { return isPointerDown; }
  bool LongPressTriggered() const { return longPressTriggered; }

  void OnPointerDown(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;
  void OnPointerExit(platform::PointerEventData& data) override;
  void OnPointerClick(platform::PointerEventData& data) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  // The pointer is no longer down inside: a long press still counting is cancelled.
  void EndPress();

  bool isPointerDown = false;
  bool longPressTriggered = false;
  // The scaled clock at pointer down. Kept in double like the clock itself, so a long session
  // does not blur the threshold.
  double timePressStarted = 0.0;
  int _fixInterval = 0;
};

}  // namespace game
