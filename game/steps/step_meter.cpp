/*
 * The step announcement only sets flags and looks up the words; LateUpdate does the showing and
 * refreshing. Hiding happens at once in OnStep, while showing waits for a later frame. The last
 * shown values are kept so that the fill and text are written only on a change.
 */
#include "game/steps/step_meter.h"

#include "game/data/localization_mgr.h"
#include "game/flow/game_action.h"
#include "platform/core/format.h"
#include "platform/math/mathf.h"

namespace game {

void StepMeter::Awake() {
  GameAction::GameStep.Subscribe(this, &StepMeter::OnStep);
  if (Root) Root->SetActive(false);
}

void StepMeter::OnDestroy() {
  GameAction::GameStep.Unsubscribe(this, &StepMeter::OnStep);
}

void StepMeter::OnStep(GameStep step) {
  showing_ = step == Step;
  showNext_ = showing_;
  if (Root && !showing_) Root->SetActive(false);
  if (!showing_) return;
  const LocalizationMgr* words = LocalizationMgr::Instance();
  pattern_ = words != nullptr ? words->GetLocalization(CaptionKey) : CaptionKey;
  secondPattern_ = words != nullptr && !SecondCaptionKey.empty()
                       ? words->GetLocalization(SecondCaptionKey)
                       : SecondCaptionKey;
  // Outside the clamped 0..1 range, so the first refresh after an announcement writes the fill
  // even if the value has not moved.
  shownValue_ = -1.0f;
  shownCount_ = -1;
}

void StepMeter::LateUpdate() {
  if (!showing_) return;
  if (showNext_) {
    // The announcement's own frame: the meter shows from the next one on.
    showNext_ = false;
    return;
  }
  if (Root && !Root->ActiveSelf()) Root->SetActive(true);
  if (Fill && Value) {
    const float value = platform::Mathf::Clamp01(Value());
    if (value != shownValue_) {
      shownValue_ = value;
      Fill->SetFillAmount(value);
    }
  }
  if (Caption && Count && !CaptionKey.empty()) {
    const int count = Count();
    // An empty second pattern keeps the first caption in use, whatever UseSecondCaption would
    // answer.
    const bool second = UseSecondCaption && !secondPattern_.empty() && UseSecondCaption();
    // The caption choice is compared too, since it can switch while the count stays the same.
    if (count != shownCount_ || second != shownSecond_) {
      shownCount_ = count;
      shownSecond_ = second;
      Caption->SetText(platform::Format(second ? secondPattern_ : pattern_, count));
    }
  }
}

}  // namespace game
