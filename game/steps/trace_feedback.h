// Tells the player how a guide line went as soon as it is traced: for kShowSeconds after each
// trace the scorer records, Root shows a tick tinted by the trace's score (green from
// kGreatScore, amber from kGoodScore, rose below) and a word of the same grade. Reads the
// scorer every late frame; a missing scorer, tick or word is skipped.
#pragma once

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"

namespace game {

class LevelScorer;
class Localization_View_Text;

class TraceFeedback : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<LevelScorer> Scorer;
  platform::Handle<platform::GameObject> Root;
  platform::Handle<platform::Image> Tick;
  platform::Handle<Localization_View_Text> Word;

  static constexpr float kShowSeconds = 1.2f;
  static constexpr float kGreatScore = 0.8f;
  static constexpr float kGoodScore = 0.5f;

  // The grade of a trace's score: its word's key and its colour.
  static const char* WordKey(float score);
  static platform::Color GradeColor(float score);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  size_t seen_ = 0;
  double hideAt_ = 0.0;
};

}  // namespace game
