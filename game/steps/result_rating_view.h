// The rating on the result popup: each time the popup shows, its title and the customer's line
// follow the scorer's stars ("final_title_<stars>", "final_line_<stars>"), the star slots show
// dim, and after kFirstStarSeconds the earned stars pop in one by one, kStarGapSeconds apart,
// each with the star sound. Sits on the popup's root, so it runs while the popup shows. Without
// a scorer (or before it rated) the level counts as three stars, the popup's former words.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/image.h"

namespace game {

class LevelScorer;
class Localization_View_Text;

class ResultRatingView : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<LevelScorer> Scorer;
  std::vector<platform::Handle<platform::Image>> Stars;
  platform::Handle<Localization_View_Text> Title;
  platform::Handle<Localization_View_Text> Line;
  std::string StarSound = "sounds/star";

  static constexpr float kFirstStarSeconds = 0.45f;
  static constexpr float kStarGapSeconds = 0.35f;
  static constexpr float kPopSeconds = 0.3f;
  static constexpr platform::Color kEarned{1.0f, 0.78f, 0.25f, 1.0f};
  static constexpr platform::Color kEmpty{0.80f, 0.74f, 0.78f, 0.55f};

  // The stars shown: the scorer's, or 3 without one.
  int ShownStars() const;
  // How many earned stars have popped in since the popup showed.
  int StarsLanded() const { return landed_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int landed_ = 0;
};

}  // namespace game
