// Colour and alpha tweens of UI groups and graphics. Each tween has the group or graphic as its
// target (dropped silently when it is destroyed; KillTarget stops it) and reads its start
// value when it begins.
#pragma once

#include "platform/math/color.h"
#include "platform/tween/tween.h"

namespace platform {

class CanvasGroup;
class Graphic;

namespace Tweens {

Tween& Fade(CanvasGroup* group, float to, float duration);
// The alpha of the graphic's colour, keeping red, green and blue.
Tween& Fade(Graphic* graphic, float to, float duration);
Tween& ColorTo(Graphic* graphic, Color to, float duration);

}  // namespace Tweens
}  // namespace platform
