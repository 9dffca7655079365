/*
 * Drives a level as a walk through its step list. Awake subscribes to step completions, Start
 * loads the record and requests the first entry, and a delayed call requests the second. These
 * requests and the completions all go through DoNext, which queues them and lets AnnounceNext
 * raise one entry at a time. curStepIndex is the shared state: it selects the entry and, through
 * SetPointState, the look of the progress points.
 */
#include "game/flow/game_manager.h"

#include <string>

#include "game/common/load_tool.h"
#include "game/flow/game_action.h"
#include "game/flow/level_data.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "game/flow/point_view.h"
#include "platform/ads/ad_service.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

void GameManager::Awake() {
  SingletonBehaviour<GameManager>::Awake();
  if (instance() != this) return;  // a second manager destroys itself and stays silent
  if (!qarnInit) {
    platform::AdService::Initialize();
    qarnInit = true;
  }
  GameAction::GameStepComplete.Subscribe(this, &GameManager::OnStepComplete);
  subscribed_ = true;
}

void GameManager::OnDestroy() {
  // A second manager never subscribed, so its flag is still false and there is nothing to remove.
  if (subscribed_) GameAction::GameStepComplete.Unsubscribe(this, &GameManager::OnStepComplete);
  subscribed_ = false;
}

void GameManager::Start() {
  // A second manager is destroyed only at the end of its first frame: it must not run a level.
  if (instance() != this) return;
  InitLevelInfo();
  if (StepList == nullptr) return;  // no level to run; InitLevelInfo said why
  DoNext();
  // The manager may be destroyed before the two seconds pass; the handle then turns the call into
  // a no-op.
  platform::Handle<GameManager> self(this);
  platform::Tweens::DelayedCall(kSecondStepDelay, [self] {
    if (self) self->DoNext();
  }).SetTarget(this);
}

void GameManager::InitLevelInfo() {
  LevelManager* levels = LevelManager::instance();
  if (levels == nullptr) {
    platform::Log::Error("GameManager->InitLevelInfo: there is NO level manager in the scene");
    return;
  }
  m_levelData = levels->GetLevelData(Level);
  if (m_levelData == nullptr) return;  // the level manager named the missing list
  StepList = &m_levelData->Steps;

  if (m_levelText) m_levelText->SetText(platform::Format("Level {0}", Level));

  if (PlayerControl* face = PlayerControl::Instance()) {
    face->InitRole(*m_levelData);
  } else {
    platform::Log::Error("GameManager->InitLevelInfo: there is NO face model in the scene");
  }

  levelProgress.clear();
  // The first and last steps get no point, so six steps make four points. The size is cast before
  // subtracting, as an unsigned size below 2 would wrap round.
  for (int i = 0; i < static_cast<int>(StepList->size()) - 2; ++i) {
    PointView* point = LoadTool::Instantiate<PointView>(pointPrefabs.Get(), progressRoot.Get(),
                                                        LoadTool::TransStayOption::Non);
    if (point == nullptr) {
      platform::Log::Error(
          platform::Format("GameManager->InitLevelInfo: progress point [{0}] has NO PointView", i));
      // Skipped points leave no gap in levelProgress: later ones move up an index.
      continue;
    }
    levelProgress.emplace_back(point);
  }

  if (targetImage) targetImage->SetSprite(m_levelData->TargetSprite.Get());
  SetPointState(curStepIndex);
}

void GameManager::DoNext() {
  // Counted before the check, so a request made by a listener during a raise is kept: it returns
  // at once, and the outer loop finds the count at 1 and announces again.
  ++pendingAnnouncements_;
  if (announcing_) return;  // the running announcement finishes first, then announces this one
  announcing_ = true;
  while (pendingAnnouncements_ > 0) {
    --pendingAnnouncements_;
    AnnounceNext();
  }
  announcing_ = false;
}

void GameManager::AnnounceNext() {
  if (StepList == nullptr || curStepIndex >= static_cast<int32_t>(StepList->size())) {
    platform::Log::Error(platform::Format(
        "GameManager->DoNext: the level's step list has NO entry [{0}]", curStepIndex));
    return;
  }
  const GameStep step = (*StepList)[static_cast<size_t>(curStepIndex)];
  if (GameAction::GameStep.HasHandlers()) GameAction::GameStep.Raise(step);
  // Advanced only after the raise, so the index still names the current entry while its listeners
  // run.
  curStepIndex += 1;
  SetPointState(curStepIndex);
}

void GameManager::SetPointState(int step) {
  for (int i = 0; i < static_cast<int>(levelProgress.size()); ++i) {
    if (PointView* point = levelProgress[static_cast<size_t>(i)].Get()) {
      // With three entries announced, point 0 gets 2, point 1 gets 1 and point 2 gets 0. With none
      // or one announced, each point gets 0.
      point->SetState(platform::Mathf::Clamp(step - 1 - i, 0, 2));
    }
  }
}

void GameManager::OnStepComplete(GameStep /*pStep*/) {
  DoNext();
}

}  // namespace game
