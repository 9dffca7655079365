/*
 * Builds the scorer for a level and the views that read it, then lets a report read the finished
 * rating back. BuildRating creates the scorer first and hands it the step pointers, because the
 * feedback and the popup view both keep a reference to it. Apart from those references nothing is
 * pushed: each meter is given small functions that compute its value from the live step or scorer
 * when called. A step that is null gets no meter, and a HUD without its popup gets no views, yet
 * the scorer is still made. CurrentRating finds the scorer again by searching the running scene.
 */
#include "game/scene/rating_hud.h"

#include <cmath>
#include <string>

#include "game/data/localization_view_text.h"
#include "game/scene/hud_widgets.h"
#include "game/sculpt/guide_line_control.h"
#include "game/steps/cream_step.h"
#include "game/steps/cull_step.h"
#include "game/steps/final_step.h"
#include "game/steps/level_scorer.h"
#include "game/steps/microblading_step.h"
#include "game/steps/result_rating_view.h"
#include "game/steps/step_meter.h"
#include "game/steps/trace_feedback.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_store.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using hud::AddText;
using hud::Rect;

using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector2;

const Color kInk(0.33f, 0.16f, 0.27f, 1.0f);
const Color kCard(1.0f, 0.97f, 0.98f, 0.78f);
const Color kTrack(0.55f, 0.42f, 0.50f, 0.35f);
const Color kMeterFill(1.0f, 0.42f, 0.62f, 0.95f);
// Just under the step hints at the top of the safe area (reference pixels from its top edge).
constexpr float kFeedbackY = -380.0f;

// The rating's pictures show state only: they take no touches.
platform::Image* AddImage(GameObject* go, const std::string& sprite, Color color) {
  platform::Image* image = hud::AddImage(go, sprite, color);
  image->SetRaycastTarget(false);
  return image;
}

// Where the feedback hangs: the top edge of the safe area, else the popup's parent (the canvas).
Transform* FeedbackParent(const HudParts& hud) {
  // The canvas is reached through the popup's parent, so a HUD without a popup has no place for
  // feedback and BuildFeedback then builds none.
  Transform* canvas = hud.resultPopup ? hud.resultPopup->GetTransform()->Parent() : nullptr;
  if (canvas == nullptr) return nullptr;
  if (Transform* top = canvas->Find("SafeArea/Top")) return top;
  return canvas;
}

// A card with a caption over a horizontal meter, shown while `step` runs.
StepMeter* MakeMeter(Transform* parent, GameStep step, Transform* owner) {
  // The cards of all meters and the guide line's badge are centred on the same spot, so they rely
  // on being shown one at a time.
  GameObject* card = Rect(std::string("Meter ") + ToText(step), parent, {0.5f, 0.5f},
                          {0.0f, kFeedbackY}, {640.0f, 110.0f});
  AddImage(card, "panel", kCard);
  GameObject* caption =
      Rect("Caption", card->GetTransform(), {0.5f, 0.5f}, {0.0f, 22.0f}, {600.0f, 52.0f});
  GameObject* track =
      Rect("Track", card->GetTransform(), {0.5f, 0.5f}, {0.0f, -26.0f}, {560.0f, 30.0f});
  AddImage(track, "meter", kTrack);
  GameObject* fill =
      Rect("Fill", track->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 30.0f});
  platform::Image* bar = AddImage(fill, "meter", kMeterFill);
  // The bar keeps its full 560 width and is revealed by the fill amount: 0.5 shows 280 of it.
  bar->SetType(platform::ImageType::Filled);
  bar->SetFillMethod(platform::FillMethod::Horizontal);
  bar->SetFillOrigin(0);
  bar->SetFillAmount(0.0f);
  // The component goes on an object of its own under `owner`, not on the card. The card is
  // switched off and on as the meter's Root, and a component placed on it would be switched off
  // along with it.
  auto* meter =
      GameObject::CreateUI(std::string("Meter ") + ToText(step), owner)->AddComponent<StepMeter>();
  meter->Step = step;
  meter->Root = card;
  meter->Fill = bar;
  meter->Caption = AddText(caption, 38, kInk);
  card->SetActive(false);
  return meter;
}

// Adds the guide line's badge and up to three meters. The components that drive them sit under one
// "RatingFeedback" object, while the cards they show and hide are its siblings.
void BuildFeedback(const RatedSteps& steps, const HudParts& hud, LevelScorer* scorer) {
  Transform* parent = FeedbackParent(hud);
  if (parent == nullptr) return;
  Transform* owner = GameObject::CreateUI("RatingFeedback", parent)->GetTransform();

  // The guide line's grade: a tinted tick beside a word.
  GameObject* badge = Rect("TraceGrade", parent, {0.5f, 0.5f}, {0.0f, kFeedbackY}, {560.0f, 96.0f});
  AddImage(badge, "panel", kCard);
  GameObject* tick =
      Rect("Tick", badge->GetTransform(), {0.5f, 0.5f}, {-220.0f, 0.0f}, {80.0f, 80.0f});
  GameObject* word =
      Rect("Word", badge->GetTransform(), {0.5f, 0.5f}, {40.0f, 0.0f}, {440.0f, 80.0f});
  AddText(word, 42, kInk);
  auto* grade = owner->GetGameObject()->AddComponent<TraceFeedback>();
  grade->Scorer = scorer;
  grade->Root = badge;
  grade->Tick = AddImage(tick, "tick", kInk);
  grade->Word = word->AddComponent<Localization_View_Text>("");
  badge->SetActive(false);

  if (CullStep* cull = steps.cull) {
    StepMeter* meter = MakeMeter(parent, GameStep::Culling, owner);
    // The functions outlive this call, so they hold a handle and test it at each call instead of
    // keeping the raw pointer; with the step gone they return 0.
    platform::Handle<CullStep> step = cull;
    auto left = [step] {
      if (!step) return 0;
      // The step completes with some hairs still in place, so those are taken off the count. If 5
      // may stay, 12 active hairs read as 7 left; at 5 or fewer the result is held at 0 instead of
      // going negative.
      const int active = CullStep::GetActiveChildren(step->m_cullingObj.Get());
      return std::max(0, active - CullStep::kHairsLeftToComplete);
    };
    meter->Value = [step, left] {
      // The share is measured against the hairs that must go, not the total. With 40 hairs of
      // which 5 may stay, toCut is 35, and 7 left gives 1 - 7/35 = 0.8. A toCut of 0 or less gives
      // 0, which also avoids dividing by zero.
      const int toCut = step ? step->TotalCount - CullStep::kHairsLeftToComplete : 0;
      return toCut > 0 ? 1.0f - static_cast<float>(left()) / static_cast<float>(toCut) : 0.0f;
    };
    meter->CaptionKey = "step_culling_left";
    meter->Count = left;
  }
  // The blade step only decides whether this meter exists; its numbers come from the scorer's
  // region.
  if (steps.blade != nullptr) {
    StepMeter* meter = MakeMeter(parent, GameStep::Microblading, owner);
    platform::Handle<LevelScorer> watch = scorer;
    meter->Value = [watch] { return watch ? watch->Region().FilledShare() : 0.0f; };
    meter->CaptionKey = "step_microblading_fill";
    meter->Count = [watch] {
      const float share = watch ? watch->Region().FilledShare() : 0.0f;
      // Adding 0.5 before the cast rounds to the nearest whole percent: 0.456 becomes 46.1 and is
      // shown as 46.
      return static_cast<int>(share * 100.0f + 0.5f);
    };
  }
  if (CreamStep* cream = steps.cream) {
    StepMeter* meter = MakeMeter(parent, GameStep::Cream, owner);
    platform::Handle<CreamStep> step = cream;
    // The pencil's build-up toward its switch, then the sponge's wipe toward the step's end.
    auto share = [step] {
      // The layer's progress is read only once its mesh is prepared; until then the share is 0.
      if (!step || !step->_sculptableMesh || !step->_sculptableMesh->IsPrepared()) return 0.0f;
      const SculptableMesh& layer = *step->_sculptableMesh;
      // Each phase is divided by its own finishing threshold, so 1 means that phase is done. At
      // the switch to the sponge the share changes its source and measures the new phase.
      return step->SwitchedToSponge()
                 ? layer.GetSubProgression() / CreamStep::kSpongeDoneProgression
                 : layer.GetProgression() / CreamStep::kPencilDoneProgression;
    };
    meter->Value = share;
    meter->CaptionKey = "step_cream_build";
    // Progress can pass the threshold, so the count is capped: a share of 1.2 still reads 100.
    meter->Count = [share] { return static_cast<int>(std::min(1.0f, share()) * 100.0f + 0.5f); };
    // The sponge's phase has its own words.
    meter->SecondCaptionKey = "step_cream_smooth";
    meter->UseSecondCaption = [step] { return step && step->SwitchedToSponge(); };
  }
}

// Adds the stars, the customer's line and the view that drives them to the popup. Without a popup
// or a "UIRoot" in it, no view is added.
void BuildPopupRating(const HudParts& hud, LevelScorer* scorer) {
  if (!hud.resultPopup) return;
  // The popup's content sits in "UIRoot/Body" (the layout scales the body, the animation UIRoot).
  Transform* body = hud.resultPopup->GetTransform()->Find("UIRoot/Body");
  if (body == nullptr) body = hud.resultPopup->GetTransform()->Find("UIRoot");
  if (body == nullptr) return;
  auto* view = hud.resultPopup->AddComponent<ResultRatingView>();
  view->Scorer = scorer;
  if (Transform* title = body->Find("Title")) {
    view->Title = title->GetGameObject()->GetComponent<Localization_View_Text>();
  }
  for (int i = 0; i < 3; ++i) {
    // Centres at x = -110, 0 and 110; at 76 wide this leaves gaps of 34. The stars are stored from
    // left to right and start in the empty colour.
    GameObject* star = Rect("Star " + std::to_string(i + 1), body, {0.5f, 0.5f},
                            {-110.0f + 110.0f * static_cast<float>(i), 382.0f}, {76.0f, 76.0f});
    view->Stars.emplace_back(AddImage(star, "star", ResultRatingView::kEmpty));
  }
  GameObject* line = Rect("CustomerLine", body, {0.5f, 0.5f}, {0.0f, -350.0f}, {900.0f, 64.0f});
  AddText(line, 40, kInk);
  view->Line = line->AddComponent<Localization_View_Text>("final_line_3");
}

}  // namespace

LevelScorer* BuildRating(const RatedSteps& steps, const HudParts& hud) {
  auto* scorer = GameObject::Create("LevelScorer")->AddComponent<LevelScorer>();
  scorer->Guide = steps.guide;
  scorer->Cull = steps.cull;
  scorer->Blade = steps.blade;
  scorer->Cream = steps.cream;
  scorer->Final = steps.final;
  BuildFeedback(steps, hud, scorer);
  BuildPopupRating(hud, scorer);
  return scorer;
}

// The first scorer found decides the answer. Zero stars means the level is not rated yet and gives
// no summary, rather than a summary with 0 stars.
std::optional<RatingSummary> CurrentRating() {
  platform::World* world = platform::World::Current();
  if (world == nullptr) return std::nullopt;
  for (const auto& object : world->Scene().Objects()) {
    const LevelScorer* scorer = object->GetComponent<LevelScorer>();
    if (scorer == nullptr) continue;
    if (scorer->Stars() == 0) return std::nullopt;
    RatingSummary summary{scorer->Stars(), {}};
    for (GameStep step :
         {GameStep::GuideLine, GameStep::Culling, GameStep::Microblading, GameStep::Cream}) {
      // A step without a score is left out of the list, not reported as 0. Rounding is done in
      // double: 0.87654 becomes 876.54, then 877, then 0.877.
      if (const std::optional<float> score = scorer->Scores().Of(step)) {
        summary.scores.emplace_back(ToText(step),
                                    std::round(static_cast<double>(*score) * 1000.0) / 1000.0);
      }
    }
    return summary;
  }
  return std::nullopt;
}

}  // namespace game
