/*
 * Turns pointer events into two virtual hooks, OnButtonPress and OnClick, which derived buttons
 * override. m_soundPlayType decides which hook plays the sound, so a tap sounds on the press or on
 * the click, not on both.
 */
#include "game/ui/common_sound_button.h"

#include "game/audio/sound_manager_player.h"

namespace game {

void CommonSoundButton::OnPointerDown(platform::PointerEventData&) {
  OnButtonPress(true);
}

void CommonSoundButton::OnPointerUp(platform::PointerEventData&) {
  OnButtonPress(false);
}

void CommonSoundButton::OnPointerClick(platform::PointerEventData&) {
  OnClick();
}

void CommonSoundButton::OnButtonPress(bool press) {
  if (m_soundPlayType == AudioPlayType::PressDown && press) PlayTapSound();
}

void CommonSoundButton::OnClick() {
  if (m_soundPlayType == AudioPlayType::Click) PlayTapSound();
}

// Goes through the virtual OnClick, so a derived button's full click behaviour runs here too.
void CommonSoundButton::OnButtonClick() {
  OnClick();
}

void CommonSoundButton::PlayTapSound() {
  // Null only after the app's quit notice, when nothing should sound any more.
  if (SoundManagerPlayer* player = SoundManagerPlayer::Instance()) {
    player->PlaySound(m_commonSound, SoundType::SFX, false);
  }
}

}  // namespace game
