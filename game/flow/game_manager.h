// Runs one level: at scene start it reads the level record for the stored level number, dresses
// the face model, shows "Level {n}", the target picture and one progress point per middle step,
// and announces the list's first entry; the second follows kSecondStepDelay later, and from then
// on every GameAction::GameStepComplete announces the next entry at once (its argument is
// ignored, so a level may leave steps out).
//
// Announcements never nest. A step that completes inside its own invocation asks for the next
// entry while the current one is still being raised; that request waits until every listener
// has heard the current entry, then the next entry is announced. So no listener hears an old
// entry after a newer one, and each request still advances exactly one entry.
//
// The advertising service is set up by the first game manager of the process (qarnInit), not
// again after a scene reload. One manager per scene (SingletonBehaviour).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/common/singleton_behaviour.h"
#include "game/flow/game_step.h"

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace game {

struct LevelData;
class PointView;

class GameManager : public SingletonBehaviour<GameManager> {
 public:
  static constexpr float kSecondStepDelay = 2.0f;

  GameManager() = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // True once this process has set up the advertising service; survives scene reloads.
  static inline bool qarnInit = false;

  // The current level's record (owned by the level list) and its step list.
  const LevelData* m_levelData = nullptr;
  const std::vector<GameStep>* StepList = nullptr;
  // The stored level number, as shown to the player.
  int32_t Level = 0;
  platform::Handle<platform::Text> m_levelText;
  platform::Handle<platform::Image> targetImage;
  platform::Handle<platform::Transform> progressRoot;
  // Template of one progress point; carries a PointView.
  platform::Handle<platform::GameObject> pointPrefabs;
  std::vector<platform::Handle<PointView>> levelProgress;
  // Index of the next list entry to announce.
  int32_t curStepIndex = 0;

  void InitLevelInfo();
  // Announces list entry curStepIndex, advances the index and the points.
  void DoNext();
  // Point i shows clamp(step - 1 - i, 0, 2), `step` being the number of entries announced.
  void SetPointState(int step);
  // Handler of GameAction::GameStepComplete.
  void OnStepComplete(GameStep pStep);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AnnounceNext();

  bool subscribed_ = false;
  bool announcing_ = false;
  int pendingAnnouncements_ = 0;
};

}  // namespace game
