/*
 * Polls the scorer's list of traces and treats growth past seen_ as news, so the scorer needs no
 * link back to this view. A new trace sets colour, word and hide time together; later frames only
 * wait for that time to pass.
 */
#include "game/steps/trace_feedback.h"

#include "game/data/localization_view_text.h"
#include "game/steps/level_scorer.h"
#include "platform/time/time.h"

namespace game {

// The limits are inclusive: 0.8 is great, 0.79 is good and 0.49 asks to keep close. GradeColor
// uses the same limits, so word and colour agree.
const char* TraceFeedback::WordKey(float score) {
  if (score >= kGreatScore) return "trace_great";
  if (score >= kGoodScore) return "trace_good";
  return "trace_keep_close";
}

platform::Color TraceFeedback::GradeColor(float score) {
  if (score >= kGreatScore) return {0.33f, 0.74f, 0.45f, 1.0f};
  if (score >= kGoodScore) return {0.96f, 0.68f, 0.24f, 1.0f};
  return {0.90f, 0.42f, 0.50f, 1.0f};
}

void TraceFeedback::Awake() {
  if (Root) Root->SetActive(false);
}

void TraceFeedback::LateUpdate() {
  if (!Scorer) return;
  const auto& traces = Scorer->GetMeasures().traces;
  const double now = platform::Time::ScaledTime();
  if (traces.size() > seen_) {
    // Catches up with the whole list: if several traces arrive in one frame, only the last is
    // shown.
    seen_ = traces.size();
    const float score = traces.back().score;
    if (Tick) Tick->SetColor(GradeColor(score));
    if (Word) {
      Word->LocalizationKey = WordKey(score);
      Word->OnLocalize();
      if (platform::Text* text = Word->Text()) text->SetColor(GradeColor(score));
    }
    // A trace that arrives while Root is showing starts the full time again.
    hideAt_ = now + kShowSeconds;
    if (Root) Root->SetActive(true);
  } else if (Root && Root->ActiveSelf() && now >= hideAt_) {
    Root->SetActive(false);
  }
}

}  // namespace game
