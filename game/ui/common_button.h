// A sound button that grows while pressed and raises OnClickEvent on each click.
//
// Pointer down tweens the object's local scale to m_OriginalScale * m_PressScale, pointer up
// back to m_OriginalScale, each over kPressSeconds (common_button.cpp) of real time (the game's
// time scale does not slow it). Each change first cancels the running press tween without
// completing it, so the last pointer change wins and a quick release tweens back from the scale
// reached. The rest scale is the configured m_OriginalScale, not the object's scale at start. With
// useScale off the button never changes scale and still sounds and clicks.
#pragma once

#include <climits>
#include <memory>

#include "game/ui/common_sound_button.h"
#include "platform/events/event.h"
#include "platform/math/rotation.h"

namespace game {

class CommonButton : public CommonSoundButton {
 public:
  // The id m_UniqueId holds while no press tween has been started.
  static constexpr int kNoTween = INT_MAX;

  CommonButton() = default;
  CommonButton(const CommonButton&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Vector3 m_OriginalScale{1.0f, 1.0f, 1.0f};
  bool useScale = true;
  float m_PressScale = 1.1f;
  // Id of the last press tween.
  int m_UniqueId = kNoTween;
  // Raised on each click with this button.
  platform::Event<CommonButton*> OnClickEvent;

  void OnButtonPress(bool press) override;
  void OnClick() override;
};

}  // namespace game
