/*
 * Turns drag states into at most one sound per press. Start subscribes to the drag event of the
 * model on the same object, OnDrag starts the clip on the first drag state, and a release or a
 * disable ends the stroke through Silence. The flag sounding_ ties these together, so repeated
 * drag states and a second Silence do nothing.
 */
#include "game/audio/tool_sound.h"

#include "game/audio/sound_manager_player.h"
#include "game/flow/dragable_model.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace game {

void ToolSound::Start() {
  DragableModel* tool = GetComponent<DragableModel>();
  if (tool == nullptr) {
    platform::Log::Warning("ToolSound->Start: NO DragableModel on [" + GetGameObject()->Name() +
                           "], the tool stays silent");
    return;
  }
  tool->OnDrag.Subscribe(this, &ToolSound::OnDrag);
  subscribed_ = true;
}

void ToolSound::OnDrag(int32_t state) {
  if (state == DragState::Release) {
    Silence();
    return;
  }
  if (state != DragState::Drag || sounding_ || Clip.empty()) return;
  // Set before the manager is looked up, so a press without a manager is not tried again at each
  // drag state.
  sounding_ = true;
  if (SoundManagerPlayer* sounds = SoundManagerPlayer::Instance()) {
    sounds->PlaySound(Clip, SoundType::SFX, Loop);
  }
}

void ToolSound::Silence() {
  if (!sounding_) return;
  sounding_ = false;
  // A one-shot is left to finish; a loop ends with the stroke.
  if (!Loop) return;
  if (SoundManagerPlayer* sounds = SoundManagerPlayer::Instance()) sounds->StopSFX(Clip);
}

void ToolSound::OnDisable() {
  Silence();
}

void ToolSound::OnDestroy() {
  if (!subscribed_) return;
  if (DragableModel* tool = GetComponent<DragableModel>()) tool->OnDrag.UnsubscribeAll(this);
}

}  // namespace game
