// Screen-shape arithmetic for the HUD and the camera, on rectangles in screen pixels (bottom-left
// origin): how large the HUD's units are, which part of the screen the HUD leaves free, and the
// camera's screen fit (a uniform zoom and shift of normalized device coordinates, see
// platform/render/camera.h) that shows a reference frame, and then a subject, inside a rectangle.
//
// Nothing here knows the game's panels or art: the callers pass the rectangles.
#pragma once

#include <span>

#include "platform/math/rect.h"
#include "platform/math/rotation.h"

namespace game {

// ndc' = zoom * ndc + shift.
struct ViewFit {
  float zoom = 1.0f;
  platform::Vector2 shift{0.0f, 0.0f};
  bool operator==(const ViewFit&) const = default;
};

class ScreenFit {
 public:
  ScreenFit() = delete;

  // Pixels per HUD unit for a safe area: its shorter side holds `shortSideUnits` units, unless
  // its longer side would then hold fewer than `longSideUnits` (near-square screens), in which
  // case the longer side decides. Never below a tiny positive floor.
  static float HudScale(const platform::Rect& safeArea, float shortSideUnits, float longSideUnits);

  // The largest rectangle of `aspect` (width / height) inside `area`, centred in it.
  static platform::Rect Contain(const platform::Rect& area, float aspect);

  // What is left of `area` once each blocker that overlaps it is cut away, each on the side of
  // the rectangle that keeps the most of it (a band along the top for a panel at the top, a
  // column for a panel at a side). Blockers outside the area cost nothing.
  static platform::Rect FreeArea(const platform::Rect& area,
                                 std::span<const platform::Rect> blockers);

  // The fit that shows a reference frame of `referenceAspect` as large as possible inside
  // `area` on a screen of `screenWidth` x `screenHeight`, for a camera whose plain projection
  // fills the screen: the frame's width fills a narrower area, its height a wider one.
  static ViewFit FrameFit(const platform::Rect& area, float referenceAspect, float screenWidth,
                          float screenHeight);

  // `subject` is where something lands on the screen under `fit`. Returns the fit that puts it
  // inside `room`: zoomed out about the subject (never below `minZoom` times fit's zoom) when it
  // is larger than the room, then moved the least distance that brings it in. A subject already
  // inside comes back unchanged.
  static ViewFit KeepInside(const ViewFit& fit, const platform::Rect& subject,
                            const platform::Rect& room, float screenWidth, float screenHeight,
                            float minZoom);

  // Where a screen point under the plain projection lands under `fit`.
  static platform::Vector2 Apply(const ViewFit& fit, platform::Vector2 plainPoint,
                                 float screenWidth, float screenHeight);

  // Whether `inner` lies in `outer`, allowing `slack` pixels on every side.
  static bool Contains(const platform::Rect& outer, const platform::Rect& inner,
                       float slack = 0.0f);
  static platform::Rect Intersect(const platform::Rect& a, const platform::Rect& b);
  // The smallest rectangle holding both; an empty `a` (zero size) yields `b`.
  static platform::Rect Union(const platform::Rect& a, const platform::Rect& b);
  // A rectangle grown by `margin` on every side (shrunk for a negative one, never below zero).
  static platform::Rect Inflate(const platform::Rect& rect, float margin);
};

}  // namespace game
