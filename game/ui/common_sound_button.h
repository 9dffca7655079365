// A UI element that plays a tap sound (through the sound manager's effects layer) when the
// pointer goes down on it or when a click completes, as m_soundPlayType chooses.
//
// Pointer down calls OnButtonPress(true), pointer up OnButtonPress(false), a completed click
// OnClick(); derived buttons override those two.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/ui/pointer_handlers.h"

namespace game {

class CommonSoundButton : public platform::Behaviour,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler,
                          public platform::IPointerClickHandler {
 public:
  enum class AudioPlayType { PressDown = 0, Click = 1 };

  CommonSoundButton() = default;
  CommonSoundButton(const CommonSoundButton&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  AudioPlayType m_soundPlayType = AudioPlayType::Click;
  // Resource path of the tap sound clip.
  std::string m_commonSound;

  void OnPointerDown(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;
  void OnPointerClick(platform::PointerEventData& data) override;

  virtual void OnButtonPress(bool press);
  virtual void OnClick();
  // For bindings made in a scene: the same as a completed click.
  void OnButtonClick();
  void PlayTapSound();
};

}  // namespace game
