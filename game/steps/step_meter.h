// A meter shown while one step runs: a horizontal fill and an optional caption, both read every
// late frame from the functions the scene gives it (the cream's build-up, the hairs left, the
// brow filling). The caption is the localized CaptionKey (SecondCaptionKey while
// UseSecondCaption() holds) with "{0}" replaced by Count(); the
// key's words are looked up each time the meter shows and the text is set only when the count
// changes, so a frame that changes nothing costs two calls. Root is active exactly while Step is
// the announced step; the meter sits on another object, so hiding Root does not stop it. A
// missing fill, caption or function is skipped. Root shows from the frame after the
// announcement (which often falls in the previous step's last frame of play), so the first
// layout of its texts is not added to that frame.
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
  std::string CaptionKey;
  std::function<int()> Count;
  std::string SecondCaptionKey;
  std::function<bool()> UseSecondCaption;

  bool Showing() const { return showing_; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnStep(GameStep step);

  bool showing_ = false;
  bool showNext_ = false;
  float shownValue_ = -1.0f;
  int shownCount_ = -1;
  bool shownSecond_ = false;
  std::string pattern_, secondPattern_;
};

}  // namespace game
