/*
 * Fits the camera's picture to the room the HUD leaves free, so that the worked brow and the other
 * subjects stay in view. Refit sets a base fit for the safe area, has SubjectOnScreen measure the
 * subjects through the camera under that fit, and derives a goal from the result. The fit in use
 * then jumps or eases to that goal, carried from call to call in current_.
 */
#include "game/scene/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "game/flow/player_control.h"
#include "game/scene/hud_layout.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "platform/ui/screen.h"

namespace game {
namespace {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;

// Every position of `root` and its descendants, shown or not (a shaved hair still marks where
// the razor works).
void AddPoints(const platform::Transform& root, platform::Bounds& box, bool& any) {
  const Vector3 p = root.Position();
  // The first point replaces the default box instead of growing it, so the box's initial contents
  // never count as a subject.
  if (any) {
    box.Encapsulate(p);
  } else {
    box = platform::Bounds(p, Vector3(0.0f));
    any = true;
  }
  for (const platform::Transform* child : root.Children()) AddPoints(*child, box, any);
}

ViewFit Lerp(const ViewFit& a, const ViewFit& b, float t) {
  return {a.zoom + (b.zoom - a.zoom) * t, a.shift + (b.shift - a.shift) * t};
}

}  // namespace

// Gathers one world box, then projects its eight corners. The result is an empty rect without a
// camera, without subjects, or with no corner in front of the camera.
Rect CameraFraming::SubjectOnScreen() const {
  const platform::Camera* cam = camera.Get();
  if (cam == nullptr) return {};
  platform::Bounds box;
  bool any = false;
  if (const PlayerControl* face = PlayerControl::Instance()) {
    // Element 0 of each list is the worked brow.
    if (!face->CullingEyeBrows.empty() && face->CullingEyeBrows[0]) {
      AddPoints(*face->CullingEyeBrows[0], box, any);
    }
    if (!face->FinalEyeBrows.empty() && face->FinalEyeBrows[0]) {
      AddPoints(*face->FinalEyeBrows[0], box, any);
    }
  }
  for (const auto& subject : subjects) {
    if (subject && subject->GetGameObject()->ActiveInHierarchy()) AddPoints(*subject, box, any);
  }
  for (const auto& object : shownSubjects) {
    if (!object || !object->ActiveInHierarchy()) continue;
    const auto* renderer = object->GetComponent<platform::Renderer>();
    if (renderer == nullptr) continue;
    const platform::Bounds drawn = renderer->WorldBounds();
    if (any) {
      box.Encapsulate(drawn.Min());
      box.Encapsulate(drawn.Max());
    } else {
      box = drawn;
      any = true;
    }
  }
  if (!any) return {};
  const Vector3 lo = box.Min() - Vector3(kSubjectMargin, kSubjectMargin, 0.0f);
  const Vector3 hi = box.Max() + Vector3(kSubjectMargin, kSubjectMargin, 0.0f);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                    (corner & 4) ? hi.z : lo.z);
    const Vector3 s = cam->WorldToScreenPoint(p);
    // A corner at or behind the camera has no place on the screen.
    if (!(s.z > 0.0f)) continue;
    // The first corner in front is taken as it is; a minimum against the initial zeros would
    // stretch the rect to the screen's origin.
    x0 = first ? s.x : std::min(x0, s.x);
    y0 = first ? s.y : std::min(y0, s.y);
    x1 = first ? s.x : std::max(x1, s.x);
    y1 = first ? s.y : std::max(y1, s.y);
    first = false;
  }
  if (first) return {};
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

void CameraFraming::Refit(bool snap) {
  platform::Camera* cam = camera.Get();
  if (cam == nullptr) return;
  const int width = platform::Screen::Width(), height = platform::Screen::Height();
  if (width <= 0 || height <= 0) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Rect screen(0.0f, 0.0f, w, h);
  Rect safe = ScreenFit::Intersect(platform::Screen::SafeArea(), screen);
  if (safe.width <= 0.0f || safe.height <= 0.0f) safe = screen;
  // After a resize or a safe area change, current_ belongs to another screen shape, so easing from
  // it makes no sense.
  snap = snap || !placed_ || width != lastWidth_ || height != lastHeight_ || !(safe == lastSafe_);
  lastWidth_ = width;
  lastHeight_ = height;
  lastSafe_ = safe;

  // The base fit must be on the camera before the subject is measured; otherwise the goal would
  // depend on the last eased fit and shift from call to call.
  const ViewFit base = ScreenFit::FrameFit(safe, kReferenceAspect, w, h);
  cam->SetScreenFit(base.zoom, base.shift);
  goal_ = base;
  const Rect subject = SubjectOnScreen();
  if (subject.width > 0.0f || subject.height > 0.0f) {
    const Rect free = hud ? hud->FreeArea() : safe;
    const Rect room =
        ScreenFit::Inflate(ScreenFit::Intersect(free, safe), -kRoomPadding * std::min(w, h));
    goal_ = ScreenFit::KeepInside(base, subject, room, w, h, kMinZoom);
  }
  if (snap) {
    current_ = goal_;
  } else {
    // The exponential makes easing independent of frame rate: with rate times delta at 0.1, two
    // frames leave 0.905 * 0.905 = 0.819 of the gap, as one frame at 0.2 does.
    const float t = 1.0f - std::exp(-kFollowRate * platform::Time::UnscaledDeltaTime());
    current_ = Lerp(current_, goal_, std::clamp(t, 0.0f, 1.0f));
  }
  placed_ = true;
  cam->SetScreenFit(current_.zoom, current_.shift);
}

}  // namespace game
