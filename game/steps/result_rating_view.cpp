/*
 * Replays the whole rating from the start on every enable: texts first, then all slots reset, then
 * one delayed call per earned star. The calls carry this view as their target, which lets
 * OnDisable cancel those still waiting. landed_ counts the calls that have fired since the last
 * enable.
 */
#include "game/steps/result_rating_view.h"

#include <algorithm>

#include "game/audio/sound_manager_player.h"
#include "game/data/localization_view_text.h"
#include "game/steps/level_scorer.h"
#include "platform/audio/audio_clip.h"
#include "platform/resources/resources.h"
#include "platform/tween/tweens.h"

namespace game {

void ResultRatingView::Awake() {
  // Loaded with the scene, so the first star does not wait for its sound to be read.
  platform::Resources::Load<platform::AudioClip>(StarSound);
}

int ResultRatingView::ShownStars() const {
  // A count below 1 is shown as 3 and a count above 3 is cut to 3, so the text keys end in 1, 2 or
  // 3.
  const int stars = Scorer ? Scorer->Stars() : 0;
  return stars >= 1 ? std::min(stars, 3) : 3;
}

void ResultRatingView::OnEnable() {
  const int stars = ShownStars();
  const std::string grade = std::to_string(stars);
  for (auto [view, prefix] :
       {std::pair{Title.Get(), "final_title_"}, {Line.Get(), "final_line_"}}) {
    if (view == nullptr) continue;
    view->LocalizationKey = prefix + grade;
    view->OnLocalize();
  }
  landed_ = 0;
  for (size_t i = 0; i < Stars.size(); ++i) {
    platform::Image* star = Stars[i].Get();
    if (star == nullptr) continue;
    // A pop left over from an earlier show would go on changing the scale that is reset here.
    platform::Tweens::KillTarget(star->GetTransform());
    star->SetColor(kEmpty);
    star->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Slots past the earned count stay dim, but only after the reset above.
    if (static_cast<int>(i) >= stars) continue;
    // With three stars the delays are 0.45, 0.80 and 1.15 seconds.
    const float delay = kFirstStarSeconds + kStarGapSeconds * static_cast<float>(i);
    platform::Handle<platform::Image> handle = star;
    platform::Tweens::DelayedCall(delay, [this, handle] {
      if (!handle) return;
      ++landed_;
      handle->SetColor(kEarned);
      platform::Transform* t = handle->GetTransform();
      t->SetLocalScale({0.2f, 0.2f, 0.2f});
      platform::Tweens::Scale(t, 1.0f, kPopSeconds).SetEase(platform::Ease::OutBack);
      if (SoundManagerPlayer* player = SoundManagerPlayer::Instance()) {
        player->PlaySound(StarSound, SoundType::SFX, false);
      }
    }).SetTarget(this);
  }
}

void ResultRatingView::OnDisable() {
  // The waiting calls use this view directly, so they must not outlive its showing.
  platform::Tweens::KillTarget(this);
}

}  // namespace game
