/*
 * Turns scene loads, step announcements and the result popup's state into callbacks. FollowScene
 * detects a new load by its count and is reached from both Update and the step subscription,
 * whichever comes first.
 */
#include "game/scene/level_watcher.h"

#include "game/flow/game_action.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "game/steps/final_step.h"
#include "platform/render/texture2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace game {
LevelWatcher::LevelWatcher(const platform::SceneManager& scenes)
    : scenes_(scenes), seenLoads_(scenes.LoadCount()) {
  announcements_ = GameAction::GameStep.Subscribe([this](GameStep step) {
    // The announcement may come from a scene loaded within this frame: begin its level first.
    FollowScene();
    if (OnStepAnnounced) OnStepAnnounced(step);
  });
}

LevelWatcher::~LevelWatcher() {
  // The subscribed lambda captures `this`, so it must not outlive the watcher.
  GameAction::GameStep.Unsubscribe(announcements_);
}

void LevelWatcher::Update() {
  FinalStep* step = photosReported_ ? nullptr : finalStep_.Get();
  const PlayerControl* face = PlayerControl::Instance();
  if (step != nullptr && step->m_resultPopup && step->m_resultPopup->ActiveInHierarchy() &&
      face != nullptr && face->StartTexture && face->EndTexture) {
    photosReported_ = true;
    if (OnPhotosReady) OnPhotosReady(*face->StartTexture, *face->EndTexture);
  }
  // Runs after the photo check because it resets photosReported_ and finalStep_ for the next
  // level.
  FollowScene();
}

bool LevelWatcher::HasSteps() const {
  const GameManager* manager = GameManager::instance();
  return manager != nullptr && manager->StepList != nullptr && !manager->StepList->empty();
}

void LevelWatcher::FollowScene() {
  const int loads = scenes_.LoadCount();
  if (loads == seenLoads_) return;
  // Recorded before the callbacks, so a nested call returns early. Several loads between two looks
  // count as one: going from 3 to 5 reports a single new level.
  seenLoads_ = loads;
  if (begun_ && OnLevelFinished) OnLevelFinished();
  begun_ = true;
  photosReported_ = false;
  finalStep_ = platform::World::FindFirst<FinalStep>();
  if (OnLevelBegun) OnLevelBegun(LevelManager::Level());
}

}  // namespace game
