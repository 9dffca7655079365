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
  if (Root) Root->SetActive(showing_);
  if (showing_) LateUpdate();
}

void StepMeter::LateUpdate() {
  if (!showing_) return;
  if (Fill && Value) Fill->SetFillAmount(platform::Mathf::Clamp01(Value()));
  if (Caption && CaptionText) {
    std::string text = CaptionText();
    if (!text.empty() && text != Caption->GetText()) Caption->SetText(std::move(text));
  }
}

std::string LocalizedCount(const std::string& key, int value) {
  const LocalizationMgr* manager = LocalizationMgr::Instance();
  const std::string pattern = manager != nullptr ? manager->GetLocalization(key) : key;
  return platform::Format(pattern, value);
}

}  // namespace game
