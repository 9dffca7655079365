// Tween builders on the current engine's tween manager.
//
// Transform tweens take the transform as their target: they are dropped silently when it is
// destroyed, and KillTarget(transform) stops them. Start values are read when the tween begins
// (after its delay). The default ease is OutQuad.
//
//   Tweens::LocalMove(tool, Vector3(0.027f, -0.0192f, 0.378f), 0.5f).SetEase(Ease::OutBack);
//   Tweens::DelayedCall(2.0f, [] { ... });
#pragma once

#include <functional>

#include "platform/math/rotation.h"
#include "platform/tween/tween.h"

namespace platform {

class Transform;

namespace Tweens {

Tween& Move(Transform* transform, Vector3 to, float duration);
Tween& LocalMove(Transform* transform, Vector3 to, float duration);
Tween& MoveX(Transform* transform, float to, float duration);
Tween& MoveY(Transform* transform, float to, float duration);
Tween& MoveZ(Transform* transform, float to, float duration);
Tween& LocalMoveX(Transform* transform, float to, float duration);
Tween& LocalMoveY(Transform* transform, float to, float duration);
Tween& LocalMoveZ(Transform* transform, float to, float duration);
// To world or local Euler angles (degrees), along the shorter arc between the two rotations.
Tween& Rotate(Transform* transform, Vector3 eulerDegrees, float duration);
Tween& LocalRotate(Transform* transform, Vector3 eulerDegrees, float duration);
Tween& LocalRotateQuaternion(Transform* transform, Quaternion to, float duration);
Tween& Scale(Transform* transform, Vector3 to, float duration);
Tween& Scale(Transform* transform, float to, float duration);

// Value tweens: `setter` receives the interpolated value every update. Set a target with
// SetTarget() to tie the tween to an object's life.
Tween& Value(float from, float to, float duration, std::function<void(float)> setter);
Tween& Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);
Tween& Value(Vector4 from, Vector4 to, float duration, std::function<void(Vector4)> setter);
// Like Value, but `getter` supplies the start value when the tween begins.
Tween& To(std::function<float()> getter, std::function<void(float)> setter, float to,
          float duration);

// Calls `fn` once after `delay` seconds (scaled unless `unscaledTime`).
Tween& DelayedCall(float delay, std::function<void()> fn, bool unscaledTime = false);

int Kill(int id, bool complete = false);
int KillTarget(const Object* target, bool complete = false);
bool IsTweening(const Object* target);

}  // namespace Tweens
}  // namespace platform
