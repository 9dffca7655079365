// A meter shown while one step runs: a horizontal fill and an optional caption, both read every
// late frame from the functions the scene gives it (the cream's build-up, the hairs left, the
// brow filling). Root is active exactly while Step is the announced step; the meter sits on
// another object, so hiding Root does not stop it. A missing fill, caption or function is
// skipped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/flow/game_step.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

class StepMeter : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  GameStep Step = GameStep::Start;
  platform::Handle<platform::GameObject> Root;
  platform::Handle<platform::Image> Fill;
  platform::Handle<platform::Text> Caption;
  // 0..1 (clamped); the fill's amount.
  std::function<float()> Value;
  // The caption's text; empty leaves the caption as it is.
  std::function<std::string()> CaptionText;

  bool Showing() const { return showing_; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnStep(GameStep step);

  bool showing_ = false;
};

// The localized value of `key` with "{0}" replaced by `value` (the key itself without a table).
std::string LocalizedCount(const std::string& key, int value);

}  // namespace game
