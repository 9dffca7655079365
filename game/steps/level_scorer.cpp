/*
 * Collects measures while the player works and turns them into stars. A step announcement drives
 * it: the step that was running is scored from what its drags and public state left behind, then
 * the new step becomes current and its clock starts. The drag handlers and LateUpdate check the
 * current step, so a tool's events count only during its own step. Guide lines, pen samples and
 * knife strokes all pass through OnSkin, which makes them comparable. Final triggers the rating
 * after the last step is scored, and KeepBest stores the result later.
 */
#include "game/steps/level_scorer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "game/flow/game_action.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_control.h"
#include "game/rating/best_stars.h"
#include "game/rating/colour_distance.h"
#include "game/sculpt/guide_line_control.h"
#include "game/steps/cream_step.h"
#include "game/steps/cull_step.h"
#include "game/steps/final_step.h"
#include "game/steps/microblading_step.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace game {
namespace {

constexpr int kPigmentCount = 5;

// Standard deviation of the weights the brush reached (above kReached), each clamped to 0..1;
// 0 for none. Vertices the brush never reached (the layer's hidden rim) say nothing about how
// even the worked cream is.
constexpr float kReached = 0.02f;
float Spread(const std::vector<float>& weights) {
  double sum = 0.0, squares = 0.0;
  size_t n = 0;
  for (float w : weights) {
    // The negated comparison also skips a NaN weight, which would otherwise spoil both sums.
    if (!(w > kReached)) continue;
    const double v = std::min(w, 1.0f);
    sum += v;
    squares += v * v;
    ++n;
  }
  if (n == 0) return 0.0f;
  // The variance is the mean of the squares less the square of the mean. Weights 0.5 and 1.0 give
  // 0.625 - 0.5625 = 0.0625, so a spread of 0.25. For equal weights rounding can push the
  // difference just below zero, hence the floor of 0 before the root.
  const double mean = sum / static_cast<double>(n);
  return static_cast<float>(
      std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean)));
}

}  // namespace

void LevelScorer::Awake() {
  GameAction::GameStep.Subscribe(this, &LevelScorer::OnStep);
  GameAction::SelectItem.Subscribe(this, &LevelScorer::OnSelect);
}

void LevelScorer::Start() {
  // After the steps' own handlers (they subscribe at creation or start, before this), so a
  // release is seen with the state the step left.
  if (Guide && Guide->m_dragModel)
    Guide->m_dragModel->OnDrag.Subscribe(this, &LevelScorer::OnPenDrag);
  if (Blade && Blade->m_Knife) Blade->m_Knife->OnDrag.Subscribe(this, &LevelScorer::OnKnifeDrag);
  if (Final && Final->pNextButton) {
    Final->pNextButton->OnClickEvent.Subscribe(this, &LevelScorer::OnNext);
  }
  if (!Guide || !Cull || !Blade || !Cream) {
    platform::Log::Warning(platform::Format(
        "LevelScorer->Start: [{0}] misses a step reference; that step stays unscored",
        GetGameObject()->Name()));
  }
}

void LevelScorer::OnDestroy() {
  KeepBest();
  if (Final && Final->pNextButton) {
    Final->pNextButton->OnClickEvent.Unsubscribe(this, &LevelScorer::OnNext);
  }
  GameAction::GameStep.Unsubscribe(this, &LevelScorer::OnStep);
  GameAction::SelectItem.Unsubscribe(this, &LevelScorer::OnSelect);
  if (Guide && Guide->m_dragModel) {
    Guide->m_dragModel->OnDrag.Unsubscribe(this, &LevelScorer::OnPenDrag);
  }
  if (Blade && Blade->m_Knife) Blade->m_Knife->OnDrag.Unsubscribe(this, &LevelScorer::OnKnifeDrag);
}

// Takes the point into the face's local space and drops its depth, so that turning the head
// between two samples does not shift them against the lines. Without a face the world x and y are
// used as they are.
platform::Vector2 LevelScorer::OnSkin(platform::Vector3 world) const {
  const PlayerControl* face = PlayerControl::Instance();
  if (face == nullptr) return {world.x, world.y};
  const platform::Vector3 local = face->GetTransform()->InverseTransformPoint(world);
  return {local.x, local.y};
}

// Builds the lines, their scored flags and the brow region on the first call and afterwards only
// reports whether there are lines. The ready flag is set before the early exits, so a failed first
// attempt is final and later calls return false.
bool LevelScorer::PrepareLines() {
  if (linesReady_) return !lines_.empty();
  linesReady_ = true;
  // The shown lines, the curves the player follows (the traced set holds only their chords).
  if (!Guide) return false;
  const platform::Handle<GuideLineTemplet>& shown =
      Guide->Templet_Noraml ? Guide->Templet_Noraml : Guide->Templet_Real;
  if (!shown) return false;
  const GuideLineTemplet& real = *shown;
  for (int i = 0; i < real.LineCount(); ++i) {
    std::vector<platform::Vector2> points;
    if (const LineView* line = real.GetLine(i)) {
      for (int k = 0; const platform::Transform* point = line->GetPoint(k); ++k) {
        points.push_back(OnSkin(point->Position()));
      }
    }
    // A missing line still adds an empty entry, because Guide's DragLineIndex is used as an index
    // into this list and into scored_.
    lines_.push_back(std::move(points));
  }
  scored_.assign(lines_.size(), false);
  region_ = rating::BrowRegion(lines_);
  return !lines_.empty();
}

void LevelScorer::OnStep(GameStep step) {
  // The old step is finished before current_ and stepStart_ change, since the shaving time is
  // measured from the old start. Announcing the running step again does not score it, but does
  // restart its clock.
  if (current_ && *current_ != step) FinishStep(*current_);
  current_ = step;
  stepStart_ = platform::Time::ScaledTime();
  if (step == GameStep::Microblading || step == GameStep::GuideLine) PrepareLines();
  if (step == GameStep::Cream) switchSeen_ = false;
  if (step == GameStep::Final) Rate();
}

void LevelScorer::FinishStep(GameStep step) {
  switch (step) {
    case GameStep::GuideLine: {
      float sum = 0.0f;
      for (const Trace& trace : measures_.traces) sum += trace.score;
      // The sum is divided by the number of lines, not of traces, so an untraced line counts as 0:
      // scores 1.0 and 0.8 on three lines give 0.6. With no lines to follow the step scores in
      // full.
      scores_.guideLine = lines_.empty() ? 1.0f : sum / static_cast<float>(lines_.size());
      break;
    }
    case GameStep::Culling:
      FinishCulling();
      break;
    case GameStep::Microblading:
      FinishMicroblading();
      break;
    case GameStep::Cream:
      FinishCream();
      break;
    default:
      break;
  }
}

void LevelScorer::FinishCulling() {
  if (!Cull) return;
  measures_.hairsTotal = Cull->TotalCount;
  // Cut hairs are those no longer active: 20 in total with 5 still active makes 15. The floor
  // keeps the number from going negative should more hairs be active than were counted at the
  // start.
  measures_.hairsCut =
      std::max(0, Cull->TotalCount - CullStep::GetActiveChildren(Cull->m_cullingObj.Get()));
  measures_.shavingSeconds = static_cast<float>(platform::Time::ScaledTime() - stepStart_);
  scores_.culling = rating::LevelRating::ShavingScore(measures_.hairsCut, measures_.hairsTotal,
                                                      measures_.shavingSeconds);
}

void LevelScorer::FinishMicroblading() {
  if (!Blade) return;
  // Lengths are summed in the face's local units, taken as metres: 0.05 becomes 50 mm.
  measures_.strokeLengthMm = static_cast<float>(1000.0 * strokeLength_);
  measures_.strokeInsideShare =
      strokeLength_ > 0.0 ? static_cast<float>(strokeInside_ / strokeLength_) : 0.0f;
  float pigmentScore = 0.0f;
  const PlayerControl* face = PlayerControl::Instance();
  // With no pigment picked neither branch runs, so the pigment score stays 0.
  if (measures_.pigment > 0 && face != nullptr && face->finalEyebrowMaterial) {
    const platform::Color brow = face->finalEyebrowMaterial->MainColor();
    const GameDataBase* colours = GameDataBase::GetInstance();
    float nearest = std::numeric_limits<float>::max(), farthest = 0.0f;
    // The pick is judged among the swatches offered: the five of every level, and the one
    // picked when it was another (the shimmer pigment of a rewarded level).
    std::vector<int> offered;
    for (int i = 1; i <= kPigmentCount; ++i) offered.push_back(i);
    if (measures_.pigment > kPigmentCount) offered.push_back(measures_.pigment);
    // The nearest and farthest swatches set the scale for the pick. As the pick is itself among
    // those offered, its distance lies between the two.
    for (int i : offered) {
      const float d = rating::OkLabDistance(colours->GetItemColor(ItemType::Knife, i), brow);
      nearest = std::min(nearest, d);
      farthest = std::max(farthest, d);
    }
    measures_.pigmentDistance =
        rating::OkLabDistance(colours->GetItemColor(ItemType::Knife, measures_.pigment), brow);
    pigmentScore = rating::LevelRating::PigmentScore(measures_.pigmentDistance, nearest, farthest);
  } else if (measures_.pigment > 0) {
    platform::Log::Warning(
        "LevelScorer->FinishMicroblading: the face has NO brow colour to "
        "compare the pigment with; the pigment scores in full");
    pigmentScore = 1.0f;
  }
  scores_.microblading =
      rating::LevelRating::MicrobladingScore(measures_.strokeInsideShare, pigmentScore);
}

void LevelScorer::FinishCream() {
  if (!Cream || !Cream->_sculptableMesh) return;
  const SculptableMesh& layer = *Cream->_sculptableMesh;
  // A layer never switched to the sponge is judged as it stands.
  if (!switchSeen_) measures_.creamSpread = Spread(layer.GetWeights());
  // A layer that was never prepared counts as not wiped at all.
  measures_.creamSubProgression = layer.IsPrepared() ? layer.GetSubProgression() : 0.0f;
  scores_.cream =
      rating::LevelRating::CreamScore(measures_.creamSubProgression, measures_.creamSpread);
}

void LevelScorer::Rate() {
  stars_ = rating::LevelRating::Stars(scores_);
  // The level number is kept now because FinalStep's handler of the same button raises the stored
  // level; read at the time of writing, it could already be the next one.
  ratedLevel_ = LevelManager::Level();
  best_ = std::max(stars_, rating::BestStars::Get(ratedLevel_));
  bestKept_ = false;
  std::string traces;
  for (const Trace& t : measures_.traces) {
    traces += platform::Format(" [{0}: {1} mm, {2}]", t.line, t.meanDistanceMm, t.coverage);
  }
  // A progress note for runs and tests to read, not a fault.
  platform::Log::Info(platform::Format(
      "LevelScorer: level {0} earns {1} stars (best {2}); traces{3}; hairs {4}/{5} in {6} s; "
      "strokes {7} mm, {8} inside; pigment {9} at {10}; cream spread {11}, wiped {12}",
      ratedLevel_, stars_, best_, traces, measures_.hairsCut, measures_.hairsTotal,
      measures_.shavingSeconds, measures_.strokeLengthMm, measures_.strokeInsideShare,
      measures_.pigment, measures_.pigmentDistance, measures_.creamSpread,
      measures_.creamSubProgression));
}

void LevelScorer::OnNext(CommonButton* /*button*/) {
  KeepBest();
}

void LevelScorer::KeepBest() {
  // The flag starts true and only Rate clears it, so a level torn down before its rating records
  // nothing, and a click followed by the teardown records once.
  if (bestKept_) return;
  bestKept_ = true;
  rating::BestStars::Record(ratedLevel_, stars_);
}

void LevelScorer::LateUpdate() {
  // The layer as built, measured once when the pencil's work is done.
  if (current_ == GameStep::Cream && !switchSeen_ && Cream && Cream->SwitchedToSponge() &&
      Cream->_sculptableMesh) {
    // SwitchedToSponge stays true until the next invocation, so this flag limits the measuring to
    // one frame. Without it each later frame would overwrite the spread with that of a layer
    // already being wiped. OnStep clears it when Cream is announced.
    switchSeen_ = true;
    measures_.creamSpread = Spread(Cream->_sculptableMesh->GetWeights());
  }
}

void LevelScorer::OnSelect(ItemType type, int32_t index) {
  // A later pick replaces an earlier one, so the last pigment chosen during the step is the one
  // judged.
  if (type == ItemType::Knife && current_ == GameStep::Microblading) measures_.pigment = index;
}

void LevelScorer::OnPenDrag(int32_t state) {
  if (current_ != GameStep::GuideLine || !Guide || !Guide->IsActiveAndEnabled()) return;
  if (!PrepareLines()) return;
  const int index = Guide->DragLineIndex;
  if (index < 0 || index >= static_cast<int>(lines_.size()) || scored_[static_cast<size_t>(index)])
    return;
  // A change of line starts a fresh measure, dropping the samples of a line left without a
  // release.
  if (traceLine_ != index) {
    trace_.emplace(lines_[static_cast<size_t>(index)]);
    traceLine_ = index;
  }
  if (state == 1) {
    // Samples count only while the control line is shown.
    if (Guide->m_ControlLine && Guide->m_ControlLine->GetGameObject()->ActiveSelf()) {
      trace_->AddSample(OnSkin(Guide->m_dragModel->GetTransform()->Position()));
    }
    return;
  }
  if (state != 2) return;
  // The release completes the line (the control ignores releases only while completing, and
  // then this line has been scored already).
  Trace trace{index, trace_->MeanDistanceMm(), trace_->Coverage(), 0.0f};
  trace.score = rating::LevelRating::TraceLineScore(trace.meanDistanceMm, trace.coverage);
  measures_.traces.push_back(trace);
  // From here on further drags on this line are turned away, so a line gets one trace at most.
  scored_[static_cast<size_t>(index)] = true;
  // The measure and its line index are cleared together: an index still set beside an empty trace_
  // would let a drag on that line skip the creation and use a measure that is not there.
  trace_.reset();
  traceLine_ = -1;
}

void LevelScorer::OnKnifeDrag(int32_t state) {
  if (current_ != GameStep::Microblading || !Blade) return;
  if (state == 2) {
    // Forgetting the last point keeps the jump to where the next stroke begins from being counted
    // as a stroke.
    lastStroke_.reset();
    return;
  }
  // MicrobladingStep shows the hit point while the knife is dragged and hides it on release.
  if (state != 1 || !Blade->m_hitPoint || !Blade->m_hitPoint->ActiveSelf()) return;
  const platform::Vector2 p = OnSkin(Blade->m_hitPoint->GetTransform()->Position());
  if (lastStroke_) {
    const double length = glm::length(p - *lastStroke_);
    strokeLength_ += length;
    // A piece counts as inside or outside as a whole, by its midpoint: a 4 mm piece whose middle
    // lies in the region adds 4 mm to both sums, even if one end sticks out.
    if (region_.Contains(0.5f * (p + *lastStroke_))) strokeInside_ += length;
    region_.Fill(*lastStroke_, p);
  }
  // The first sample of a stroke only sets this point; length is added from the second one on.
  lastStroke_ = p;
}

}  // namespace game
