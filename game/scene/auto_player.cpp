#include "game/scene/auto_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/flow/dragable_model.h"
#include "game/flow/game_data_base.h"
#include "game/flow/game_manager.h"
#include "game/flow/player_control.h"
#include "game/scene/ad_breaks.h"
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
constexpr int kKnifeStrokes = 5;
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

float PixelScale() {
  const platform::Camera* camera = platform::Camera::Main();
  const float height = camera != nullptr ? static_cast<float>(camera->PixelHeight()) : 960.0f;
  return std::max(0.25f, height / 960.0f);
}

Vector3 ProbePoint(const ColliderCastTrigger& cast) {
  if (cast.m_colliderInfo) return cast.m_colliderInfo->GetBounds().center;
  return cast.GetTransform()->Position();
}

// A zig-zag over the xy extent of `bounds` (the layer under the tools), `rows` rows deep.
std::vector<Vector3> ScrubPath(const platform::Bounds& bounds, int rows, float inset) {
  std::vector<Vector3> path;
  const Vector3 lo = bounds.Min(), hi = bounds.Max();
  const float x0 = lo.x + (hi.x - lo.x) * inset, x1 = hi.x - (hi.x - lo.x) * inset;
  const float y0 = lo.y + (hi.y - lo.y) * inset, y1 = hi.y - (hi.y - lo.y) * inset;
  for (int r = 0; r < rows; ++r) {
    const float y = rows == 1
                        ? 0.5f * (y0 + y1)
                        : y0 + (y1 - y0) * static_cast<float>(r) / static_cast<float>(rows - 1);
    const bool leftToRight = r % 2 == 0;
    path.emplace_back(leftToRight ? x0 : x1, y, bounds.center.z);
    path.emplace_back(leftToRight ? x1 : x0, y, bounds.center.z);
  }
  return path;
}

}  // namespace

AutoPlayer::AutoPlayer(PointerSink& sink, uint32_t seed)
    : sink_(sink), random_(seed == 0 ? 0x9E3779B9u : seed) {}

uint32_t AutoPlayer::NextRandom() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return random_;
}

// The pigment nearest the customer's own brow colour, as a careful artist would pick; a random
// one when the face has no brow material.
int AutoPlayer::ChoosePigment() {
  PlayerControl* face = PlayerControl::Instance();
  if (face == nullptr || !face->finalEyebrowMaterial) return 1 + static_cast<int>(NextRandom() % 5);
  const platform::Color brow = face->finalEyebrowMaterial->MainColor();
  int best = 1;
  float bestDistance = std::numeric_limits<float>::max();
  for (int index = 1; index <= 5; ++index) {
    const platform::Color c = GameDataBase::GetInstance()->GetItemColor(ItemType::Knife, index);
    const float distance = (c.r - brow.r) * (c.r - brow.r) + (c.g - brow.g) * (c.g - brow.g) +
                           (c.b - brow.b) * (c.b - brow.b);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = index;
    }
  }
  return best;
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
  pointer_ = at;
  down_ = true;
  sink_.Down(at);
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
  pointer_ += length > limit ? delta * (limit / length) : delta;
  sink_.Move(pointer_);
  return arrived;
}

Vector2 AutoPlayer::PressPointOf(const DragableModel& tool) const {
  if (const auto* box = tool.GetComponent<platform::BoxCollider>()) {
    return ScreenOf(box->GetBounds().center);
  }
  return ScreenOf(tool.GetTransform()->Position());
}

void AutoPlayer::PlayStart() {
  if (StepSeconds() >= 1.0) Showcase();
}

// Each stroke: wait until it is offered (the pen at its start, the hands away), press the pen,
// trace to the end of the shown line, let go.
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
    NextPhase(kTrace);
    return;
  }
  LineView* line = control->Templet_Noraml ? control->Templet_Noraml->GetLine(counter_) : nullptr;
  const int last = line != nullptr ? line->GetTransform()->ChildCount() - 1 : -1;
  if (last < 0) {
    Release();
    NextPhase(kWait);
    return;
  }
  const Vector3 end = line->GetPoint(last)->Position();
  const bool there = Steer(pen->GetTransform()->Position(), end, kTraceSpeed);
  if (counter_ == 1 && phaseFrames_ >= 10) Showcase();
  if (there || PhaseSeconds() > 4.0) {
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
      platform::Transform* swatches = panel->GetTransform();
      int seen = 0;
      for (platform::Transform* child : swatches->Children()) {
        if (child->GetGameObject()->GetComponent<CommonButton>() == nullptr) continue;
        if (++seen == index) {
          Showcase();
          Click(child->GetGameObject());
          NextPhase(kWaitKnife);
          return;
        }
      }
      return;
    }
    case kWaitKnife:
      if (PhaseSeconds() >= 0.6) NextPhase(kHold);
      return;
    case kHold:
      if (phaseFrames_ == 1) Press(PressPointOf(*knife));
      if (PhaseSeconds() >= kKnifeHoldSeconds) NextPhase(kStroke);
      return;
    case kStroke: {
      PlayerControl* face = PlayerControl::Instance();
      const platform::Transform* brow =
          face != nullptr && !face->FinalEyeBrows.empty() ? face->FinalEyeBrows[0].Get() : nullptr;
      if (brow == nullptr || brow->ChildCount() == 0) {
        Release();
        NextPhase(kNext);
        return;
      }
      // Stroke k ends at a strand root spread along the brow, a little past it along the strand.
      const int count = brow->ChildCount();
      const int strand = std::min(count - 1, (count * (2 * counter_ + 1)) / (2 * kKnifeStrokes));
      const platform::Transform* root = brow->GetChild(strand);
      const Vector3 end = root->Position() + root->Up() * 0.004f;
      const bool there = Steer(knife->GetTransform()->Position(), end, kStrokeSpeed);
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
  const std::vector<Vector3> path = ScrubPath(layer->GetBounds(), sponge ? 5 : 7, 0.0f);
  if (path.empty()) return;
  const Vector3 target = path[static_cast<size_t>(target_) % path.size()];
  if (Steer(ProbePoint(*probe), Vector3(target.x, target.y, ProbePoint(*probe).z), kScrubSpeed)) {
    ++target_;
  }
  if (!sponge && step->_sculptableMesh->GetProgression() >= 0.6f) Showcase();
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
  if (PhaseSeconds() < 0.6 || phase_ != 0) return;
  Showcase();
  Click(step->pNextButton->GetGameObject());
  NextPhase(1);
}

}  // namespace game
