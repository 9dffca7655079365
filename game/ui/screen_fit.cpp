/*
 * Pure functions on pixel rectangles that turn a screen shape into a HUD scale and a camera zoom
 * and shift. FreeArea uses Intersect to cut blockers away, FrameFit uses Contain to place the
 * reference frame, and KeepInside adjusts an existing fit so that a subject lands in a room. Fits
 * work on device coordinates from -1 to 1 across the screen, so pixel values are divided by the
 * screen size on the way in.
 */
#include "game/ui/screen_fit.h"

#include <algorithm>

namespace game {

using platform::Rect;
using platform::Vector2;

namespace {
constexpr float kMinScale = 1e-4f;

float Area(const Rect& r) {
  return std::max(r.width, 0.0f) * std::max(r.height, 0.0f);
}
}  // namespace

float ScreenFit::HudScale(const Rect& safeArea, float shortSideUnits, float longSideUnits) {
  const float shortSide = std::min(safeArea.width, safeArea.height);
  const float longSide = std::max(safeArea.width, safeArea.height);
  float scale = shortSideUnits > 0.0f ? shortSide / shortSideUnits : 1.0f;
  // An area of 1000 x 1200 with 500 and 800 units gives 2 by the short side but 1.5 by the long
  // one, so 1.5 wins.
  if (longSideUnits > 0.0f) scale = std::min(scale, longSide / longSideUnits);
  return std::max(scale, kMinScale);
}

Rect ScreenFit::Contain(const Rect& area, float aspect) {
  if (aspect <= 0.0f || area.width <= 0.0f || area.height <= 0.0f) return area;
  float width = area.width, height = area.width / aspect;
  // Full width is tried first: aspect 0.5 in 1000 x 1000 would need a height of 2000, so the
  // result is 500 x 1000, starting 250 in.
  if (height > area.height) {
    height = area.height;
    width = area.height * aspect;
  }
  return Rect(area.x + 0.5f * (area.width - width), area.y + 0.5f * (area.height - height), width,
              height);
}

Rect ScreenFit::Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  // Separate rectangles give a negative difference, clamped to zero, which FreeArea reads as no
  // overlap.
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rect ScreenFit::Union(const Rect& a, const Rect& b) {
  if (a.width <= 0.0f && a.height <= 0.0f) return b;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect ScreenFit::Inflate(const Rect& rect, float margin) {
  const float width = std::max(0.0f, rect.width + 2.0f * margin);
  const float height = std::max(0.0f, rect.height + 2.0f * margin);
  // The position follows from the clamped size, so a large negative margin collapses the rectangle
  // onto its centre.
  return Rect(rect.x + 0.5f * (rect.width - width), rect.y + 0.5f * (rect.height - height), width,
              height);
}

bool ScreenFit::Contains(const Rect& outer, const Rect& inner, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.XMax() <= outer.XMax() + slack && inner.YMax() <= outer.YMax() + slack;
}

Rect ScreenFit::FreeArea(const Rect& area, std::span<const Rect> blockers) {
  Rect free = area;
  // Each cut starts from what the earlier blockers left, so their order can change the result.
  for (const Rect& blocker : blockers) {
    const Rect overlap = Intersect(free, blocker);
    if (overlap.width <= 0.0f || overlap.height <= 0.0f) continue;
    // The four ways to keep clear of it: below, above, right of or left of it.
    const Rect below(free.x, free.y, free.width, overlap.y - free.y);
    const Rect above(free.x, overlap.YMax(), free.width, free.YMax() - overlap.YMax());
    const Rect right(overlap.XMax(), free.y, free.XMax() - overlap.XMax(), free.height);
    const Rect left(free.x, free.y, overlap.x - free.x, free.height);
    Rect best = below;
    for (const Rect& option : {above, right, left}) {
      // Strictly greater, so a tie keeps the earlier option, starting with below.
      if (Area(option) > Area(best)) best = option;
    }
    free = best;
  }
  return free;
}

ViewFit ScreenFit::FrameFit(const Rect& area, float referenceAspect, float screenWidth,
                            float screenHeight) {
  if (screenWidth <= 0.0f || screenHeight <= 0.0f || referenceAspect <= 0.0f) return {};
  const Rect frame = Contain(area, referenceAspect);
  // The plain projection shows the reference frame's height over the screen's height.
  ViewFit fit;
  fit.zoom = std::max(frame.height / screenHeight, kMinScale);
  // Maps the frame's centre to device coordinates: 750 pixels on a 1000 pixel screen becomes 0.5.
  fit.shift = Vector2(2.0f * (frame.x + 0.5f * frame.width) / screenWidth - 1.0f,
                      2.0f * (frame.y + 0.5f * frame.height) / screenHeight - 1.0f);
  return fit;
}

Vector2 ScreenFit::Apply(const ViewFit& fit, Vector2 plainPoint, float screenWidth,
                         float screenHeight) {
  const Vector2 size(screenWidth, screenHeight);
  const Vector2 ndc = plainPoint / size * 2.0f - 1.0f;
  return ((ndc * fit.zoom + fit.shift) + 1.0f) * 0.5f * size;
}

ViewFit ScreenFit::KeepInside(const ViewFit& fit, const Rect& subject, const Rect& room,
                              float screenWidth, float screenHeight, float minZoom) {
  if (Contains(room, subject) || screenWidth <= 0.0f || screenHeight <= 0.0f ||
      room.width <= 0.0f || room.height <= 0.0f) {
    return fit;
  }
  // Shrink about the subject's centre until it is no larger than the room.
  float factor = 1.0f;
  if (subject.width > room.width) factor = std::min(factor, room.width / subject.width);
  if (subject.height > room.height) factor = std::min(factor, room.height / subject.height);
  // Limits the shrink: a subject 400 wide in a room of 200 asks for 0.5, but a minZoom of 0.8
  // leaves it 320 wide.
  factor = std::max(factor, std::clamp(minZoom, kMinScale, 1.0f));
  const Vector2 centre(subject.x + 0.5f * subject.width, subject.y + 0.5f * subject.height);
  const Vector2 half(0.5f * subject.width * factor, 0.5f * subject.height * factor);
  // Then the least move that brings it in (centred on an axis where it is still too large).
  auto place = [](float c, float h, float lo, float hi) {
    // Also keeps std::clamp valid, since its lower bound must not exceed its upper one.
    if (2.0f * h >= hi - lo) return 0.5f * (lo + hi);
    return std::clamp(c, lo + h, hi - h);
  };
  const Vector2 moved(place(centre.x, half.x, room.x, room.XMax()),
                      place(centre.y, half.y, room.y, room.YMax()));
  // p' = moved + factor * (p - centre), written on device coordinates.
  const Vector2 size(screenWidth, screenHeight);
  // The factor - 1 term is there because device coordinates scale about the screen's centre,
  // pixels about its corner.
  const Vector2 offset = (moved - factor * centre) / size * 2.0f + (factor - 1.0f);
  ViewFit result;
  result.zoom = fit.zoom * factor;
  // The new step applies after the old fit, so the old shift is scaled too.
  result.shift = fit.shift * factor + offset;
  return result;
}

}  // namespace game
