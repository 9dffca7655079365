/*
 * Freezes and resumes the game through global state: the time scale, the pointer ray provider and
 * the sound records. Hold keeps what Release needs to undo it, and held_ turns a repeated call of
 * either into a no-op, so holds do not nest: one Release ends the pause however often Hold was
 * called.
 */
#include "game/scene/game_pause.h"

#include <algorithm>

#include "game/audio/sound_manager_player.h"
#include "platform/physics/main_camera_pointer_ray.h"
#include "platform/physics/physics.h"
#include "platform/time/time.h"

namespace game {

void GamePause::Hold() {
  if (held_) return;
  held_ = true;
  // Must be read before the scale is set to 0, or Release would put back 0 and leave the game
  // frozen.
  timeScale_ = platform::Time::TimeScale();
  platform::Time::SetTimeScale(0.0f);
  platform::Physics::SetPointerRayProvider(nullptr);
  paused_.clear();
  SoundManagerPlayer* sound = SoundManagerPlayer::Instance();
  // Time and pointer are already held here; with paused_ empty, Release simply has no sounds to
  // resume.
  if (sound == nullptr) return;
  std::vector<const platform::AudioSource*> sources;
  for (auto& [layer, records] : sound->_layers) {
    for (const auto& record : records) {
      if (!record || !record->_audiSource || !record->_audiSource->IsPlaying()) continue;
      const platform::AudioSource* source = record->_audiSource.Get();
      if (std::find(sources.begin(), sources.end(), source) == sources.end()) {
        sources.push_back(source);
        record->PauseClip();
      } else {
        record->_isPaused = true;
      }
      paused_.push_back(record.get());
    }
  }
}

void GamePause::Release() {
  if (!held_) return;
  held_ = false;
  platform::Time::SetTimeScale(timeScale_);
  platform::Physics::SetPointerRayProvider(platform::MainCameraPointerRay);
  // The first record of each source resumes it; the ones sharing it are only released. The
  // records belong to the sound manager, which lives until the app quits.
  std::vector<const platform::AudioSource*> resumed;
  for (SoundManagerClip* record : paused_) {
    const platform::AudioSource* source = record->_audiSource.Get();
    // A record whose source is gone by now only has its flag cleared.
    if (source != nullptr && std::find(resumed.begin(), resumed.end(), source) == resumed.end()) {
      resumed.push_back(source);
      record->UnPauseClip();
    } else {
      record->_isPaused = false;
    }
  }
  paused_.clear();
}

}  // namespace game
