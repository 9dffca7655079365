// Animates a popup in and out: its body (the canvas group on the direct child "UIRoot") scales
// and fades, the rest (the canvas group on the direct child "UnAnimRoot") only fades.
//
// ShowUis and HideUI both stop the two groups from blocking pointer hits, run their scale and
// alpha tweens on unscaled time, and after max(scaleAniTime, alphaAniTime) seconds of scaled
// time (a delayed call) let the groups block hits again and then run the callback. Hiding
// tweens the scale over alphaAniTime, like the fade, and leaves the popup's objects active.
// A missing child group is reported once when the component wakes; the operations then do
// their part on the group that exists.
#pragma once

#include <functional>
#include <memory>

#include "platform/math/rotation.h"
#include "platform/scene/behaviour.h"
#include "platform/tween/ease.h"
#include "platform/ui/canvas_group.h"

namespace game {

class PopupAnim : public platform::Behaviour {
 public:
  PopupAnim() = default;
  PopupAnim(const PopupAnim&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::CanvasGroup> ScaleCanvas;
  platform::Handle<platform::CanvasGroup> UnScaleCanvas;
  bool useAlphaEffect = true;
  float alphaAniTime = 0.2f;
  platform::Ease alphaShowType = platform::Ease::InQuad;
  platform::Ease alphaHideType = platform::Ease::OutQuad;
  bool useScaleEffect = true;
  float scaleAniTime = 0.35f;
  platform::Ease scaleShowType = platform::Ease::OutBack;
  platform::Ease scaleHideType = platform::Ease::InBack;
  platform::Vector3 toScale{1.0f, 1.0f, 1.0f};

  // The callback may be empty.
  void ShowUis(std::function<void()> OnOver = {});
  void HideUI(std::function<void()> OnOver = {});

 protected:
  void Awake() override;

 private:
  void SetBlocksRaycasts(bool blocks);
  void FadeGroup(const platform::Handle<platform::CanvasGroup>& group, float to,
                 platform::Ease ease);
  // The delayed call that ends both operations.
  void FinishAfterAnimation(std::function<void()> onOver);
};

}  // namespace game
