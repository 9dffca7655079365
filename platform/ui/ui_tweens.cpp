/*
 * Builds tweens for the alpha of a group or graphic and for a graphic's whole colour. Each
 * function captures a Handle in the getter and setter it gives to To, then sets the object as the
 * tween's target. The callbacks test the handle on every call, so once the object is gone they
 * write nothing.
 */
#include "platform/ui/ui_tweens.h"

#include <memory>

#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform::Tweens {
namespace {

// Gives callers that pass null a tween to chain calls on. It is one static object, so all of them
// share it.
Tween& Unattached() {
  static Tween unattached(0, 0.0f, {}, {});
  return unattached;
}

}  // namespace

Tween& Fade(CanvasGroup* group, float to, float duration) {
  if (group == nullptr) return Unattached();
  Handle<CanvasGroup> handle(group);
  auto from = std::make_shared<float>(0.0f);
  Tween& tween = To([handle, from] { return *from = handle ? handle->Alpha() : 0.0f; },
                    [handle](float a) {
                      if (handle) handle->SetAlpha(a);
                    },
                    to, duration);
  return tween.SetTarget(group);
}

Tween& Fade(Graphic* graphic, float to, float duration) {
  if (graphic == nullptr) return Unattached();
  Handle<Graphic> handle(graphic);
  Tween& tween = To([handle] { return handle ? handle->GetColor().a : 0.0f; },
                    [handle](float a) {
                      if (!handle) return;
                      // The colour is read afresh at each step, so changes made to red, green or
                      // blue during the fade survive.
                      Color c = handle->GetColor();
                      c.a = a;
                      handle->SetColor(c);
                    },
                    to, duration);
  return tween.SetTarget(graphic);
}

Tween& ColorTo(Graphic* graphic, Color to, float duration) {
  if (graphic == nullptr) return Unattached();
  Handle<Graphic> handle(graphic);
  // The tween itself runs from 0 to 1, and its getter stores the starting colour here for the
  // setter to blend from. A channel going from 0.2 to 1.0 is 0.6 at t = 0.5.
  auto from = std::make_shared<Color>();
  Tween& tween = To(
      [handle, from] {
        *from = handle ? handle->GetColor() : Color();
        return 0.0f;
      },
      [handle, from, to](float t) {
        if (handle) handle->SetColor(*from + (to - *from) * t);
      },
      1.0f, duration);
  return tween.SetTarget(graphic);
}

}  // namespace platform::Tweens
