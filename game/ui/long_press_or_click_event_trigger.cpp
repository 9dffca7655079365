#include "game/ui/long_press_or_click_event_trigger.h"

#include "platform/time/time.h"

namespace game {

void LongPressOrClickEventTrigger::OnPointerDown(platform::PointerEventData&) {
  timePressStarted = platform::Time::ScaledTime();
  isPointerDown = true;
  longPressTriggered = false;
  if (OnPointDown) OnPointDown();
}

// The event system sends the up before the click of the same release, so the press's long flag
// stays set through the up (the click that follows must still see it) and is cleared by the next
// down; ending the press stops the frame count instead. A release while the long press is still
// counting its frames cancels it, and the press ends as a click.
void LongPressOrClickEventTrigger::OnPointerUp(platform::PointerEventData&) {
  if (isPointerDown && longPressTriggered && _fixInterval > 0) longPressTriggered = false;
  EndPress();
  if (OnPointUp) OnPointUp();
}

void LongPressOrClickEventTrigger::OnPointerExit(platform::PointerEventData&) {
  EndPress();
}

void LongPressOrClickEventTrigger::OnPointerClick(platform::PointerEventData&) {
  if (longPressTriggered) return;
  if (OnClick) OnClick();
}

void LongPressOrClickEventTrigger::Update() {
  if (isPointerDown && !longPressTriggered) {
    if (platform::Time::ScaledTime() - timePressStarted <= durationThreshold) return;
    longPressTriggered = true;
    _fixInterval = kLongPressFrames;
  }
  if (!isPointerDown || !longPressTriggered || _fixInterval <= 0) return;
  --_fixInterval;
  if (_fixInterval == 0 && OnLongPress) OnLongPress();
}

void LongPressOrClickEventTrigger::OnDisable() {
  EndPress();
  longPressTriggered = false;
}

void LongPressOrClickEventTrigger::EndPress() {
  isPointerDown = false;
  _fixInterval = 0;
}

}  // namespace game
