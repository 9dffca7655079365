/*
 * Adds the press scale and OnClickEvent to the sound button by replacing both of its hooks.
 * Neither override calls the base version, so each repeats the sound check itself; calling the
 * base as well would play the sound twice.
 */
#include "game/ui/common_button.h"

#include "platform/tween/tweens.h"

namespace game {

namespace {
constexpr float kPressSeconds = 0.15f;
}  // namespace

void CommonButton::OnButtonPress(bool press) {
  if (useScale) {
    platform::Vector3 target = press ? m_OriginalScale * m_PressScale : m_OriginalScale;
    if (m_UniqueId != kNoTween) platform::Tweens::Kill(m_UniqueId, false);
    m_UniqueId =
        platform::Tweens::Scale(GetTransform(), target, kPressSeconds).SetUpdate(true).Id();
  }
  if (m_soundPlayType == AudioPlayType::PressDown && press) PlayTapSound();
}

void CommonButton::OnClick() {
  if (m_soundPlayType == AudioPlayType::Click) PlayTapSound();
  if (OnClickEvent.HasHandlers()) OnClickEvent.Raise(this);
}

}  // namespace game
