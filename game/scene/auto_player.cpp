#include "game/scene/auto_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/flow/dragable_model.h"
#include "game/flow/game_data_base.h"
#include "game/flow/game_manager.h"
#include "game/flow/player_control.h"
#include "game/rating/colour_distance.h"
#include "game/scene/ad_breaks.h"
#include "game/scene/reward_offer.h"
#include "game/sculpt/collider_cast_trigger.h"
#include "game/sculpt/guide_line_control.h"
#include "game/sculpt/guide_line_templet.h"
#include "game/sculpt/hand_anim.h"
#include "game/sculpt/line_view.h"
#include "game/sculpt/sculptable_mesh.h"
#include "game/steps/cream_step.h"
#include "game/steps/cull_step.h"
#include "game/steps/final_step.h"
#include "game/steps/guide_line_step.h"
#include "game/steps/microblading_step.h"
#include "game/steps/result_rating_view.h"
#include "game/ui/common_button.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// How long the player waits after an announcement before it reaches for the tool: the camera
// blend (CameraBrain's BlendTime) and the tools' slides are over by then.
constexpr double kSettleSeconds = 0.7;
// Pointer speeds, in pixels per frame on a 960-pixel-high screen (scaled with the screen).
constexpr float kTraceSpeed = 9.0f;
constexpr float kSweepSpeed = 22.0f;
constexpr float kStrokeSpeed = 7.0f;
constexpr float kScrubSpeed = 16.0f;
// The knife's hold delay is DragableModel::DelayTime; the player holds a little longer.
constexpr double kKnifeHoldSeconds = 0.7;
constexpr int kKnifeStrokes = 8;
// A blade stroke runs this far along its strand from the strand's root (world units).
constexpr float kStrokeLength = 0.003f;
// Strokes played off the brow are drawn this far above it, on the forehead.
constexpr float kOffBrowLift = 0.012f;
// A hair the razor has chased this long without cutting is given up.
constexpr int64_t kChaseFrames = 150;
// How far past a hair each razor swipe goes (world units).
constexpr float kSwipeReach = 0.006f;

bool IsActive(const GameObject* object) {
  return object != nullptr && object->ActiveInHierarchy();
}

Vector2 ScreenOf(Vector3 world) {
  const platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) return {0.0f, 0.0f};
  const Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Overlay UI: a rect's world position is its screen position.
Vector2 ScreenOfUI(const GameObject* ui) {
  const Vector3 p = ui->GetTransform()->Position();
  return {p.x, p.y};
}

// The picture's scale: the screen's height times the camera's screen fit, so that on every
// screen shape the pointer crosses the face at the same pace.
float PixelScale() {
  const platform::Camera* camera = platform::Camera::Main();
  const float height = camera != nullptr
                           ? static_cast<float>(camera->PixelHeight()) * camera->ScreenFitZoom()
                           : 960.0f;
  return std::max(0.1f, height / 960.0f);
}

// A person's pointer stays on the screen.
Vector2 OnScreen(Vector2 point) {
  const platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) return point;
  const float w = static_cast<float>(camera->PixelWidth());
  const float h = static_cast<float>(camera->PixelHeight());
  return {std::clamp(point.x, 0.0f, std::max(0.0f, w - 1.0f)),
          std::clamp(point.y, 0.0f, std::max(0.0f, h - 1.0f))};
}

// The pigment buttons under the colour panel, in order (they may sit in entries of their own).
void CollectButtons(platform::Transform* root, std::vector<GameObject*>& out) {
  for (platform::Transform* child : root->Children()) {
    if (child->GetGameObject()->GetComponent<CommonButton>() != nullptr) {
      out.push_back(child->GetGameObject());
    } else {
      CollectButtons(child, out);
    }
  }
}

Vector3 ProbePoint(const ColliderCastTrigger& cast) {
  if (cast.m_colliderInfo) return cast.m_colliderInfo->GetBounds().center;
  return cast.GetTransform()->Position();
}

// A zig-zag over the part of `bounds` (the layer under the tools), `inset` in from its edges, that
// the screen shows, `rows` rows deep: screen points a little inside the screen's edges, as world
// points at the layer's depth. A person cannot work what lies off the screen.
std::vector<Vector3> ScrubPath(const platform::Bounds& bounds, int rows, float inset) {
  std::vector<Vector3> path;
  const platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr || rows < 1) return path;
  // The layer's xy extent, `inset` (a share of each side) in from its edges.
  Vector3 lo = bounds.Min(), hi = bounds.Max();
  const float insetX = (hi.x - lo.x) * inset, insetY = (hi.y - lo.y) * inset;
  lo.x += insetX;
  hi.x -= insetX;
  lo.y += insetY;
  hi.y -= insetY;
  float x0 = std::numeric_limits<float>::max(), y0 = x0;
  float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 s = camera->WorldToScreenPoint(Vector3(
        (corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z));
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  const float w = static_cast<float>(camera->PixelWidth());
  const float h = static_cast<float>(camera->PixelHeight());
  const float edge = 0.04f * std::min(w, h);
  x0 = std::max(x0, edge);
  y0 = std::max(y0, edge);
  x1 = std::min(x1, w - edge);
  y1 = std::min(y1, h - edge);
  if (x1 <= x0 || y1 <= y0) return path;
  const float depth = camera->WorldToScreenPoint(bounds.center).z;
  for (int r = 0; r < rows; ++r) {
    const float y = rows == 1
                        ? 0.5f * (y0 + y1)
                        : y0 + (y1 - y0) * static_cast<float>(r) / static_cast<float>(rows - 1);
    const bool leftToRight = r % 2 == 0;
    path.push_back(camera->ScreenToWorldPoint(Vector3(leftToRight ? x0 : x1, y, depth)));
    path.push_back(camera->ScreenToWorldPoint(Vector3(leftToRight ? x1 : x0, y, depth)));
  }
  return path;
}

}  // namespace

AutoPlayer::AutoPlayer(PointerSink& sink, uint32_t seed, PlayStyle style)
    : sink_(sink), style_(style), random_(seed == 0 ? 0x9E3779B9u : seed) {}

uint32_t AutoPlayer::NextRandom() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return random_;
}

// The pigment nearest the customer's own brow colour as the eye sees it (in OKLab), as a careful
// artist would pick (the farthest one when told to play it badly); a random one when the face has
// no brow material.
int AutoPlayer::ChoosePigment() {
  PlayerControl* face = PlayerControl::Instance();
  if (face == nullptr || !face->finalEyebrowMaterial) return 1 + static_cast<int>(NextRandom() % 5);
  const platform::Color brow = face->finalEyebrowMaterial->MainColor();
  int best = 1;
  float bestDistance = style_.farthestPigment ? -1.0f : std::numeric_limits<float>::max();
  for (int index = 1; index <= 5; ++index) {
    const platform::Color c = GameDataBase::GetInstance()->GetItemColor(ItemType::Knife, index);
    const float distance = rating::OkLabDistance(c, brow);
    if (style_.farthestPigment ? distance > bestDistance : distance < bestDistance) {
      bestDistance = distance;
      best = index;
    }
  }
  return best;
}

// Stroke k of the blade: from a strand root spread along the worked brow, a little along its
// strand (lifted onto the forehead when told to play off the brow). False without a brow.
bool AutoPlayer::StrokeAt(int k, Vector3& start, Vector3& end) const {
  PlayerControl* face = PlayerControl::Instance();
  const platform::Transform* brow =
      face != nullptr && !face->FinalEyeBrows.empty() ? face->FinalEyeBrows[0].Get() : nullptr;
  if (brow == nullptr || brow->ChildCount() == 0) return false;
  const int count = brow->ChildCount();
  const int strand = std::min(count - 1, (count * (2 * k + 1)) / (2 * kKnifeStrokes));
  const platform::Transform* root = brow->GetChild(strand);
  const Vector3 lift(0.0f, style_.strokesOffBrow ? kOffBrowLift : 0.0f, 0.0f);
  start = root->Position() + lift;
  end = start + root->Up() * kStrokeLength;
  return true;
}

void AutoPlayer::FindScene() {
  if (scene_.manager && scene_.manager.Get() == GameManager::instance()) return;
  scene_ = Scene{};
  scene_.manager = GameManager::instance();
  scene_.guide = platform::World::FindFirst<GuideLineStep>();
  scene_.cull = platform::World::FindFirst<CullStep>();
  scene_.blade = platform::World::FindFirst<MicrobladingStep>();
  scene_.cream = platform::World::FindFirst<CreamStep>();
  scene_.finalStep = platform::World::FindFirst<FinalStep>();
  announced_ = -1;
  down_ = false;
  clickPending_ = false;
}

void AutoPlayer::BeginStep(GameStep step) {
  step_ = step;
  stepFrames_ = 0;
  phaseFrames_ = 0;
  phase_ = 0;
  counter_ = 0;
  target_ = 0;
  showcased_ = false;
  skipped_.clear();
  chasing_ = nullptr;
  chaseFrames_ = 0;
  // A press left over from the step before is let go.
  if (down_) Release();
}

void AutoPlayer::NextPhase(int phase) {
  phase_ = phase;
  phaseFrames_ = 0;
}

void AutoPlayer::Showcase() {
  if (showcased_) return;
  showcased_ = true;
  if (OnShowcase) OnShowcase(step_);
}

void AutoPlayer::Tick() {
  if (stuck_) return;
  FindScene();
  GameManager* manager = scene_.manager.Get();
  if (manager == nullptr || manager->StepList == nullptr || manager->curStepIndex <= 0) return;
  const int announced = manager->curStepIndex - 1;
  if (announced != announced_ && announced < static_cast<int>(manager->StepList->size())) {
    announced_ = announced;
    BeginStep((*manager->StepList)[static_cast<size_t>(announced)]);
  }
  ++stepFrames_;
  ++phaseFrames_;
  if (StepSeconds() > kStepTimeoutSeconds) {
    if (down_) Release();
    stuck_ = true;
    return;
  }
  if (ClickInProgress()) return;
  switch (step_) {
    case GameStep::Start:
      PlayStart();
      break;
    case GameStep::GuideLine:
      PlayGuideLine();
      break;
    case GameStep::Culling:
      PlayCulling();
      break;
    case GameStep::Microblading:
      PlayMicroblading();
      break;
    case GameStep::Cream:
      PlayCream();
      break;
    case GameStep::Final:
      PlayFinal();
      break;
  }
}

void AutoPlayer::Press(Vector2 at) {
  pointer_ = OnScreen(at);
  down_ = true;
  sink_.Down(pointer_);
}

void AutoPlayer::Release() {
  down_ = false;
  sink_.Up(pointer_);
}

void AutoPlayer::Click(const GameObject* button) {
  Press(ScreenOfUI(button));
  if (TapWithinOneFrame) {
    Release();
    return;
  }
  clickPending_ = true;
}

bool AutoPlayer::ClickInProgress() {
  if (!clickPending_) return false;
  clickPending_ = false;
  Release();
  return true;
}

bool AutoPlayer::Steer(Vector3 point, Vector3 target, float maxPixels) {
  const Vector2 delta = ScreenOf(target) - ScreenOf(point);
  const float length = glm::length(delta);
  const float limit = maxPixels * PixelScale();
  const bool arrived = length <= 1.0f;
  pointer_ = OnScreen(pointer_ + (length > limit ? delta * (limit / length) : delta));
  sink_.Move(pointer_);
  return arrived;
}

// A person takes a tool near its working end, where it shows on the screen: the point of the
// tool's axis nearest its probe (tip) that is on the screen and on the tool's collider. The
// collider's centre when no such point is found.
Vector2 AutoPlayer::PressPointOf(const DragableModel& tool) const {
  const auto* box = tool.GetComponent<platform::BoxCollider>();
  if (box == nullptr) return ScreenOf(tool.GetTransform()->Position());
  const Vector3 centre = box->GetBounds().center;
  const platform::Camera* camera = platform::Camera::Main();
  const auto* probe = tool.GetGameObject()->GetComponentInChildren<ColliderCastTrigger>(true);
  if (camera == nullptr || probe == nullptr) return ScreenOf(centre);
  const Vector3 tip = probe->GetTransform()->Position();
  const float w = static_cast<float>(camera->PixelWidth());
  const float h = static_cast<float>(camera->PixelHeight());
  const float inset = 0.03f * std::min(w, h);
  constexpr int kSteps = 16;
  for (int k = 2; k <= kSteps; ++k) {
    const Vector3 p = tip + (centre - tip) * (static_cast<float>(k) / kSteps);
    const Vector2 s = ScreenOf(p);
    if (s.x < inset || s.y < inset || s.x > w - inset || s.y > h - inset) continue;
    const platform::Ray ray = camera->ScreenPointToRay(s);
    if (box->Raycast(ray.origin, ray.direction, camera->FarClipPlane())) return s;
  }
  return ScreenOf(centre);
}

void AutoPlayer::PlayStart() {
  if (StepSeconds() >= 1.0) Showcase();
}

// Each stroke: wait until it is offered (the pen at its start, the hands away), press the pen,
// trace the shown line point after point to its end, let go. Told to tap, it lets go at once.
void AutoPlayer::PlayGuideLine() {
  GuideLineStep* step = scene_.guide.Get();
  GuideLineControl* control = step != nullptr ? step->m_guideLineControl.Get() : nullptr;
  if (control == nullptr || !control->m_dragModel) return;
  DragableModel* pen = control->m_dragModel.Get();
  enum { kWait, kTrace };
  if (phase_ == kWait) {
    const bool handsAway = !control->m_handAnim || !IsActive(control->m_handAnim->GetGameObject());
    if (StepSeconds() < kSettleSeconds || PhaseSeconds() < 0.2 || !handsAway ||
        !IsActive(pen->GetGameObject()) || control->DragLineIndex != counter_) {
      return;
    }
    Press(PressPointOf(*pen));
    target_ = 1;
    NextPhase(kTrace);
    return;
  }
  LineView* line = control->Templet_Noraml ? control->Templet_Noraml->GetLine(counter_) : nullptr;
  const int last = line != nullptr ? line->GetTransform()->ChildCount() - 1 : -1;
  if (last < 0 || style_.tapGuideLines) {
    Release();
    ++counter_;
    NextPhase(kWait);
    return;
  }
  const Vector3 next = line->GetPoint(std::min(target_, last))->Position();
  if (Steer(pen->GetTransform()->Position(), next, kTraceSpeed) && target_ <= last) ++target_;
  if (counter_ == 1 && phaseFrames_ >= 10) Showcase();
  if (target_ > last || PhaseSeconds() > 4.0) {
    if (control->Templet_Noraml->LineCount() == 1) Showcase();
    Release();
    ++counter_;
    NextPhase(kWait);
  }
}

// Holds the razor and sweeps its blade over the nearest hair left, one after another.
void AutoPlayer::PlayCulling() {
  CullStep* step = scene_.cull.Get();
  if (step == nullptr || !step->m_Razor || !step->m_castTrigger) return;
  DragableModel* razor = step->m_Razor.Get();
  enum { kWait, kSweep };
  if (phase_ == kWait) {
    if (StepSeconds() < kSettleSeconds || !IsActive(razor->GetGameObject())) return;
    Press(PressPointOf(*razor));
    NextPhase(kSweep);
    return;
  }
  platform::Transform* hairs = step->m_cullingObj.Get();
  if (hairs == nullptr || !down_) return;
  const Vector3 blade = ProbePoint(*step->m_castTrigger);
  const platform::Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  int left = 0;
  for (int i = 0; i < hairs->ChildCount(); ++i) {
    const platform::Transform* hair = hairs->GetChild(i);
    if (!hair->GetGameObject()->ActiveSelf()) continue;
    ++left;
    if (skipped_.contains(hair)) continue;
    const Vector3 d = hair->Position() - blade;
    const float distance = d.x * d.x + d.y * d.y;
    if (distance < best) {
      best = distance;
      nearest = hair;
    }
  }
  if (step->TotalCount > 0 && step->TotalCount - left >= step->TotalCount / 3) Showcase();
  if (nearest == nullptr) return;
  if (nearest != chasing_) {
    chasing_ = nearest;
    chaseFrames_ = 0;
  }
  if (++chaseFrames_ > kChaseFrames) skipped_.insert(nearest);
  // Swipe across the hair, up and down past it, as a razor is used.
  Vector3 target =
      nearest->Position() + Vector3(0.0f, target_ % 2 == 0 ? -kSwipeReach : kSwipeReach, 0.0f);
  target.z = blade.z;
  if (Steer(blade, target, kSweepSpeed)) ++target_;
}

// Picks a pigment, then draws a fan of strokes from the knife's rest out across the brow, then
// presses next once it shows.
void AutoPlayer::PlayMicroblading() {
  MicrobladingStep* step = scene_.blade.Get();
  if (step == nullptr || !step->m_Knife) return;
  DragableModel* knife = step->m_Knife.Get();
  enum { kPick, kWaitKnife, kHold, kStroke, kRest, kNext, kDone };
  switch (phase_) {
    case kPick: {
      GameObject* panel = step->m_ColorUIPanel.Get();
      if (StepSeconds() < kSettleSeconds || !IsActive(panel)) return;
      const int index = ChoosePigment();
      std::vector<GameObject*> swatches;
      CollectButtons(panel->GetTransform(), swatches);
      if (index < 1 || index > static_cast<int>(swatches.size())) return;
      Showcase();
      Click(swatches[static_cast<size_t>(index - 1)]);
      NextPhase(kWaitKnife);
      return;
    }
    case kWaitKnife:
      if (PhaseSeconds() >= 0.6) NextPhase(kHold);
      return;
    case kHold: {
      // Press the knife and, while its hold runs, carry it to where the stroke starts, so the
      // stroke begins there.
      if (phaseFrames_ == 1) Press(PressPointOf(*knife));
      Vector3 start, end;
      if (!StrokeAt(counter_, start, end)) {
        Release();
        NextPhase(kNext);
        return;
      }
      if (phaseFrames_ > 1 && step->m_hitPoint) {
        Steer(step->m_hitPoint->GetTransform()->Position(), start, 2.0f * kStrokeSpeed);
      }
      if (PhaseSeconds() >= kKnifeHoldSeconds) NextPhase(kStroke);
      return;
    }
    case kStroke: {
      Vector3 start, end;
      if (!StrokeAt(counter_, start, end) || !step->m_hitPoint) {
        Release();
        NextPhase(kNext);
        return;
      }
      const bool there = Steer(step->m_hitPoint->GetTransform()->Position(), end, kStrokeSpeed);
      if (there || PhaseSeconds() > 3.0) {
        Release();
        ++counter_;
        NextPhase(counter_ >= kKnifeStrokes ? kNext : kRest);
      }
      return;
    }
    case kRest:
      if (PhaseSeconds() >= 0.35) NextPhase(kHold);
      return;
    case kNext: {
      GameObject* next = step->m_nextButton ? step->m_nextButton->GetGameObject() : nullptr;
      if (!IsActive(next)) {
        phaseFrames_ = 0;
        return;
      }
      if (PhaseSeconds() < 0.6) return;
      Click(next);
      NextPhase(kDone);
      return;
    }
    default:
      return;
  }
}

// Builds the cream with the pencil in rows over the layer until the sponge comes, then wipes
// it the same way until the step ends.
void AutoPlayer::PlayCream() {
  CreamStep* step = scene_.cream.Get();
  if (step == nullptr || !step->m_pencil || !step->m_sponge || !step->_sculptableMesh) return;
  enum { kWaitPencil, kPencil, kWaitSponge, kSponge };
  const bool sponge = phase_ >= kWaitSponge;
  DragableModel* tool = sponge ? step->m_sponge.Get() : step->m_pencil.Get();
  ColliderCastTrigger* probe = sponge ? step->m_spongeTrigger.Get() : step->m_HitPoint.Get();
  if (probe == nullptr) return;
  if (phase_ == kWaitPencil || phase_ == kWaitSponge) {
    if (!IsActive(tool->GetGameObject()) || !tool->Enable || !tool->Enabled() ||
        PhaseSeconds() < (sponge ? 0.5 : 3.2)) {
      return;
    }
    Press(PressPointOf(*tool));
    NextPhase(sponge ? kSponge : kPencil);
    return;
  }
  if (!sponge && step->SwitchedToSponge()) {
    Release();
    NextPhase(kWaitSponge);
    return;
  }
  const auto* layer = step->_sculptableMesh->GetComponent<platform::MeshCollider>();
  if (layer == nullptr) return;
  // Ordinary zig-zags over the layer: four rows with the pencil, five with the sponge.
  const std::vector<Vector3> path =
      ScrubPath(layer->GetBounds(), sponge ? 5 : 4, sponge ? 0.0f : 0.1f);
  if (path.empty()) return;
  const Vector3 target = path[static_cast<size_t>(target_) % path.size()];
  if (Steer(ProbePoint(*probe), Vector3(target.x, target.y, ProbePoint(*probe).z), kScrubSpeed)) {
    ++target_;
  }
  if (!sponge && step->_sculptableMesh->GetProgression() >= 0.6f) Showcase();
}

double AutoPlayer::ResultSettleSeconds() const {
  // The result is shown (and its screenshot taken) once every earned star has popped in.
  const ResultRatingView* rating = platform::World::FindFirst<ResultRatingView>();
  if (rating == nullptr || !rating->IsActiveAndEnabled()) return 0.6;
  const int stars = rating->ShownStars();
  const double landed = ResultRatingView::kFirstStarSeconds +
                        (stars - 1) * ResultRatingView::kStarGapSeconds +
                        ResultRatingView::kPopSeconds;
  return std::max(0.6, landed + 0.05);
}

void AutoPlayer::PlayFinal() {
  FinalStep* step = scene_.finalStep.Get();
  if (step == nullptr || !step->pNextButton) return;
  GameObject* popup = step->m_resultPopup.Get();
  if (!IsActive(popup)) {
    phaseFrames_ = 0;
    return;
  }
  // An interstitial over the result is closed as soon as it can be.
  if (const AdBreaks* ads = AdBreaks::Instance(); ads != nullptr && ads->CardShown()) {
    phaseFrames_ = 0;
    if (ads->closeButton && IsActive(ads->closeButton->GetGameObject()))
      Click(ads->closeButton->GetGameObject());
    return;
  }
  // It never takes the rewarded video's offer, but waits out a video someone else started.
  if (const RewardOffer* offer = RewardOffer::Instance();
      offer != nullptr && offer->VideoShowing()) {
    phaseFrames_ = 0;
    return;
  }
  if (PhaseSeconds() < ResultSettleSeconds() || phase_ != 0) return;
  Showcase();
  Click(step->pNextButton->GetGameObject());
  NextPhase(1);
}

}  // namespace game
