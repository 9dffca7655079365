// The final step: the customer opens her eyes, the make-up shows, she reacts, the "after" photo
// is taken and the result popup shows the "before" and "after" photos side by side.
//
// When invoked it runs FinalAnim: "eye_open" and the make-up layer, kEyesOpenSeconds; "happy"
// and kHappySeconds (IsWin) or "angry" and kAngrySeconds; the photo into the face model's
// EndTexture, kPhotoSeconds; then the popup with both photos, the sum of the three after the
// announcement. Every other announcement hides the popup and stops a reveal under way; a
// repeated Final starts the reveal over. The popup's next button raises the stored level by one
// (LevelManager::NextLevel, which stops at the largest level) and reloads kGameScene. The step
// never raises GameStepComplete.
#pragma once

#include <memory>

#include "game/flow/step_base.h"
#include "game/ui/common_button.h"
#include "platform/routines/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/ui/raw_image.h"

namespace game {

class FinalStep : public StepBase {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::GameObject> m_resultPopup;
  platform::Handle<platform::RawImage> m_beforeImage;
  platform::Handle<platform::RawImage> m_afterImage;
  // The customer's reaction: "happy" when true, "angry" when false. A scene setting.
  bool IsWin = true;
  platform::Handle<CommonButton> pNextButton;

  GameStep Step() const override { return GameStep::Final; }
  void OnStepInvoke() override;
  void OnStepOver() override;

  // The reveal, run across frames.
  platform::Routine FinalAnim();
  // Handler of the next button.
  void OnClick(CommonButton* pButton);

  static constexpr const char* kGameScene = "mainGame";
  static constexpr double kEyesOpenSeconds = 0.25;
  static constexpr double kHappySeconds = 0.8;
  static constexpr double kAngrySeconds = 1.0;
  static constexpr double kPhotoSeconds = 1.0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::RoutineHandle reveal_;
};

}  // namespace game
