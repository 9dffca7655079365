#include "game/scene/gallery_recorder.h"

#include <optional>

#include "game/flow/game_manager.h"
#include "game/flow/player_control.h"
#include "game/scene/gallery_store.h"
#include "game/scene/rating_hud.h"
#include "game/steps/final_step.h"

namespace game {

void GalleryRecorder::Update() {
  if (pending_ && ++pendingFrames_ >= kWriteFrames) pending_.reset();  // writes the files
  if (saved_ || !finalStep || !finalStep->m_resultPopup ||
      !finalStep->m_resultPopup->ActiveInHierarchy())
    return;
  const PlayerControl* face = PlayerControl::Instance();
  const GameManager* manager = GameManager::instance();
  if (face == nullptr || manager == nullptr || !face->StartTexture || !face->EndTexture) return;
  saved_ = true;
  // The level is rated as the final step begins, before its result shows.
  const std::optional<RatingSummary> rating = CurrentRating();
  pending_ = std::make_unique<GalleryPairSave>(manager->Level, *face->StartTexture,
                                               *face->EndTexture, rating ? rating->stars : 0);
}

void GalleryRecorder::OnDestroy() {
  pending_.reset();  // waits for the encoding and writes the files
}

}  // namespace game
