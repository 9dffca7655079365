// What the running game shows of its levels to someone outside the scene (the autoplay run):
// a level begins, it announces a step, its before and after photos are ready, it ends. The
// watcher reads the steps and the face model for this, so its callers need not know them.
//
// A level ends when its result's next button loads the game scene again; the new scene begins
// the next level. The watcher tells scene loads apart by the scene manager's load count.
//
//   LevelWatcher watcher(host.Engine().Scenes());
//   watcher.OnStepAnnounced = [](GameStep step) { ... };
//   host.LoadScene(MainGameScene::kName);
//   watcher.Update();
//   for (;;) { host.Step(1); watcher.Update(); }
#pragma once

#include <cstdint>
#include <functional>

#include "game/flow/game_step.h"
#include "platform/core/object.h"
#include "platform/events/event.h"

namespace platform {
class SceneManager;
class Texture2D;
}  // namespace platform

namespace game {

class FinalStep;

class LevelWatcher {
 public:
  explicit LevelWatcher(const platform::SceneManager& scenes);
  ~LevelWatcher();
  LevelWatcher(const LevelWatcher&) = delete;
  LevelWatcher& operator=(const LevelWatcher&) = delete;

  // A scene load began a level; `level` is its stored level number. When it replaced a level,
  // OnLevelFinished came just before.
  std::function<void(int32_t level)> OnLevelBegun;
  // The running level announced `step`, called within the frame that announces it. A scene that
  // announces within the frame that loaded it is reported begun first.
  std::function<void(GameStep step)> OnStepAnnounced;
  // Once per level, on the first frame the result popup shows the before and after photos.
  std::function<void(const platform::Texture2D& before, const platform::Texture2D& after)>
      OnPhotosReady;
  // The level's next button loaded the scene again: the level was played to its end.
  std::function<void()> OnLevelFinished;

  // Looks at the scene after a frame: reports the photos once they show, then a scene load.
  // Call once after the first load and after every frame.
  void Update();

  // Whether the running level has steps to play: false when its level record could not be read,
  // so it will never announce a step. Valid from the frame after the scene loaded.
  bool HasSteps() const;

 private:
  void FollowScene();

  const platform::SceneManager& scenes_;
  platform::SubscriptionId announcements_ = 0;
  int seenLoads_;
  bool begun_ = false;
  bool photosReported_ = false;
  // The running scene's final step, looked up once per scene.
  platform::Handle<FinalStep> finalStep_;
};

}  // namespace game
