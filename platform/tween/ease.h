// Ease curves: map linear progress 0..1 to eased progress (0 at 0, 1 at 1; the Back eases
// overshoot in between).
#pragma once

namespace platform {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InExpo,
  OutExpo,
  InOutExpo,
  OutBounce,
};

float EvaluateEase(Ease ease, float t);

}  // namespace platform
