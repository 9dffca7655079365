/*
 * Finds the popup's two canvas groups when the component wakes, then drives both from ShowUis and
 * HideUI. Each operation blocks input, starts the enabled tweens and hands its callback to
 * FinishAfterAnimation, which unblocks input and reports the end. The tweens are not chained to
 * that end: only the shared durations keep them in step.
 */
#include "game/steps/popup_anim.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_tweens.h"

namespace game {

namespace {

// Looks at direct children only, and the first child of that name decides: if it has no canvas
// group, later namesakes are not tried.
platform::CanvasGroup* GroupOnChild(const platform::GameObject& owner, const char* childName) {
  for (platform::Transform* child : owner.GetTransform()->Children()) {
    if (child->GetGameObject()->Name() == childName) {
      return child->GetGameObject()->GetComponent<platform::CanvasGroup>();
    }
  }
  return nullptr;
}

}  // namespace

void PopupAnim::Awake() {
  ScaleCanvas = GroupOnChild(*GetGameObject(), "UIRoot");
  UnScaleCanvas = GroupOnChild(*GetGameObject(), "UnAnimRoot");
  if (!ScaleCanvas) {
    platform::Log::Error("PopupAnim->Awake: NO canvas group on child [UIRoot] of [" +
                         GetGameObject()->Name() + "]");
  }
  if (!UnScaleCanvas) {
    platform::Log::Error("PopupAnim->Awake: NO canvas group on child [UnAnimRoot] of [" +
                         GetGameObject()->Name() + "]");
  }
}

void PopupAnim::SetBlocksRaycasts(bool blocks) {
  if (ScaleCanvas) ScaleCanvas->SetBlocksRaycasts(blocks);
  if (UnScaleCanvas) UnScaleCanvas->SetBlocksRaycasts(blocks);
}

void PopupAnim::FadeGroup(const platform::Handle<platform::CanvasGroup>& group, float to,
                          platform::Ease ease) {
  if (!group) return;
  platform::Tweens::Fade(group.Get(), to, alphaAniTime).SetEase(ease).SetUpdate(true);
}

// The wait does not depend on which effects are on, so the callback comes after the same delay
// even with both off. With the default times it is max(0.35, 0.2) = 0.35 seconds.
void PopupAnim::FinishAfterAnimation(std::function<void()> onOver) {
  platform::Handle<PopupAnim> self = this;
  platform::Tweens::DelayedCall(std::max(scaleAniTime, alphaAniTime), [self,
                                                                       onOver = std::move(onOver)] {
    // The popup may be destroyed during the wait; then the callback is dropped as well.
    if (!self) return;
    // Input comes back before the callback runs, so a callback that blocks it again or destroys
    // the popup has the last word.
    self->SetBlocksRaycasts(true);
    if (onOver) onOver();
  }).SetTarget(this);
}

void PopupAnim::ShowUis(std::function<void()> OnOver) {
  SetBlocksRaycasts(false);
  if (useScaleEffect && ScaleCanvas) {
    platform::Transform* body = ScaleCanvas->GetTransform();
    // Start from nothing; otherwise a popup already at toScale would have no growth to show.
    body->SetLocalScale({0.0f, 0.0f, 0.0f});
    platform::Tweens::Scale(body, toScale, scaleAniTime).SetEase(scaleShowType).SetUpdate(true);
  }
  if (useAlphaEffect) {
    if (ScaleCanvas) ScaleCanvas->SetAlpha(0.0f);
    FadeGroup(ScaleCanvas, 1.0f, alphaShowType);
    if (UnScaleCanvas) UnScaleCanvas->SetAlpha(0.0f);
    FadeGroup(UnScaleCanvas, 1.0f, alphaShowType);
  }
  FinishAfterAnimation(std::move(OnOver));
}

// Unlike ShowUis, this sets no starting scale or alpha, so the popup leaves from whatever state it
// is in.
void PopupAnim::HideUI(std::function<void()> OnOver) {
  SetBlocksRaycasts(false);
  if (useScaleEffect && ScaleCanvas) {
    platform::Tweens::Scale(ScaleCanvas->GetTransform(), platform::Vector3(0.0f, 0.0f, 0.0f),
                            alphaAniTime)
        .SetEase(scaleHideType)
        .SetUpdate(true);
  }
  if (useAlphaEffect) {
    FadeGroup(ScaleCanvas, 0.0f, alphaHideType);
    FadeGroup(UnScaleCanvas, 0.0f, alphaHideType);
  }
  FinishAfterAnimation(std::move(OnOver));
}

}  // namespace game
