/*
 * Shows a fill indicator that tracks a tool on screen. ShowTool starts the fill tween and records
 * the target and offset; the visible change waits for LateUpdate, which switches the root on or
 * off and, while it is shown, has FollowTarget place it. Hiding works the same way: HideTool and
 * the step handler just clear a flag that LateUpdate acts on.
 */
#include "game/ui/ui_manager.h"

#include "game/flow/game_action.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"

namespace game {

namespace {
constexpr float kFillSeconds = 0.6f;
}  // namespace

void UIManager::Awake() {
  if (instance_ && instance_.Get() != this) {
    platform::Destroy(this);
    return;
  }
  instance_ = this;
  if (ToolProgress) {
    if (auto* canvas =
            ToolProgress->GetGameObject()->GetComponentInParent<platform::Canvas>(true)) {
      renderCamera = canvas->WorldCamera();
    }
  }
  GameAction::GameStep.Subscribe(this, &UIManager::OnTriggerStep);
}

void UIManager::OnDestroy() {
  GameAction::GameStep.Unsubscribe(this, &UIManager::OnTriggerStep);
}

void UIManager::OnTriggerStep(GameStep) {
  IsShowing = false;
}

void UIManager::HideTool() {
  IsShowing = false;
}

void UIManager::ShowTool(platform::GameObject* pTarget, platform::Vector3 offset) {
  if (pTarget == nullptr) {
    platform::Log::Error("UIManager->ShowTool: no tool to follow");
    return;
  }
  // The tween holds a handle to the image, not this component, so a step that runs after the image
  // is gone does nothing.
  platform::Handle<platform::Image> fill = ToolProgress;
  platform::Tweens::Value(0.0f, 1.0f, kFillSeconds,
                          [fill](float value) {
                            if (fill) fill->SetFillAmount(value);
                          })
      .SetEase(platform::Ease::Linear)
      .SetTarget(pTarget);
  m_target = pTarget;
  m_offset = offset;
  IsShowing = true;
  // A new show may report a missing camera once more; without this flag FollowTarget would log on
  // each late frame.
  reportedNoCamera_ = false;
}

void UIManager::LateUpdate() {
  if (!ProgressRoot) return;
  if (IsShowing && !m_target) IsShowing = false;  // the followed tool was destroyed
  platform::GameObject* root = ProgressRoot->GetGameObject();
  if (!IsShowing) {
    if (root->ActiveSelf()) root->SetActive(false);
    return;
  }
  if (!root->ActiveSelf()) root->SetActive(true);
  FollowTarget();
}

bool UIManager::FollowTarget() {
  platform::Camera* mainCamera = platform::Camera::Main();
  if (mainCamera == nullptr) {
    if (!reportedNoCamera_) {
      platform::Log::Error("UIManager->LateUpdate: NO main camera to place the hold indicator");
      reportedNoCamera_ = true;
    }
    return false;
  }
  platform::Vector3 screen = mainCamera->WorldToScreenPoint(m_target->GetTransform()->Position());
  // With no canvas camera the pixel point is itself the world point: a tool seen at pixel (540,
  // 960) gives (540, 960, 0), its depth dropped.
  platform::Vector3 world = renderCamera ? renderCamera->ScreenToWorldPoint(screen)
                                         : platform::Vector3(screen.x, screen.y, 0.0f);
  ProgressRoot->SetPosition(world + m_offset);
  return true;
}

}  // namespace game
