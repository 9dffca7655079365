/*
 * Builds tweens from pairs of closures and hands them to the current engine's manager. Transform
 * builders go through TransformTween(), which reads the start value in the begin closure and
 * writes a mix of start and end in the apply closure. Value builders call Add() directly with a
 * setter. Each builder returns a tween that can be configured further, even when no engine runs.
 * The kill and query functions forward to the same manager.
 */
#include "platform/tween/tweens.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/scene/transform.h"

namespace platform::Tweens {
namespace {

// Builders called with no running engine configure this stand-in, which never runs.
Tween& Detached() {
  // One shared object, so chained setters have something valid to act on. Its id 0 matches no
  // managed tween, because the manager counts from 1.
  static Tween detached(0, 0.0f, {}, {});
  return detached;
}

Tween& Add(float duration, std::function<void()> begin, std::function<void(float)> apply) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    Log::Error("Tweens: no running engine; the tween is ignored");
    return Detached();
  }
  return engine->Tweens().Add(duration, std::move(begin), std::move(apply));
}

// A tween of a transform property between its value at the start and `to`.
template <class T, class Get, class Set, class Mix>
Tween& TransformTween(Transform* transform, T to, float duration, Get get, Set set, Mix mix) {
  if (transform == nullptr) return Detached();
  // The begin and apply closures are stored separately, so they share the start value through this
  // pointer. Holding it by value would leave apply with its own copy, which begin never fills.
  auto from = std::make_shared<T>();
  Handle<Transform> handle(transform);
  Tween& tween = Add(
      duration,
      [handle, from, get] {
        // The getter waits until the delay has passed, so the tween starts from where the
        // transform is then, not where it was when the tween was built.
        if (handle) *from = get(*handle);
      },
      [handle, from, to, set, mix](float e) {
        if (handle) set(*handle, mix(*from, to, e));
      });
  // The target lets the manager drop the tween with its transform and lets KillTarget() find it.
  // The handle checks above also cover a transform destroyed by a callback in the middle of a
  // step.
  return tween.SetTarget(transform);
}

Vector3 Mix3(Vector3 a, Vector3 b, float t) {
  return a + (b - a) * t;
}
float Mix1(float a, float b, float t) {
  return a + (b - a) * t;
}
// q and -q are the same rotation, so negating b when the dot product is negative picks the shorter
// arc. A target of 270 degrees about one axis, seen from no rotation, has dot -0.707 and becomes a
// turn of -90 degrees.
Quaternion MixQ(Quaternion a, Quaternion b, float t) {
  // Unclamped so Back eases overshoot the way they do for positions.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

template <int Axis>
Tween& AxisMove(Transform* transform, float to, float duration, bool local) {
  auto get = [local](Transform& t) { return (local ? t.LocalPosition() : t.Position())[Axis]; };
  auto set = [local](Transform& t, float v) {
    // The whole position is read again on every update and one component replaced, so tweens on
    // other axes of the same transform can run at the same time without undoing each other.
    Vector3 p = local ? t.LocalPosition() : t.Position();
    p[Axis] = v;
    if (local) {
      t.SetLocalPosition(p);
    } else {
      t.SetPosition(p);
    }
  };
  return TransformTween(transform, to, duration, get, set, Mix1);
}

}  // namespace

Tween& Move(Transform* transform, Vector3 to, float duration) {
  return TransformTween(
      transform, to, duration, [](Transform& t) { return t.Position(); },
      [](Transform& t, Vector3 v) { t.SetPosition(v); }, Mix3);
}

Tween& LocalMove(Transform* transform, Vector3 to, float duration) {
  return TransformTween(
      transform, to, duration, [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, Mix3);
}

Tween& MoveX(Transform* t, float to, float d) {
  return AxisMove<0>(t, to, d, false);
}
Tween& MoveY(Transform* t, float to, float d) {
  return AxisMove<1>(t, to, d, false);
}
Tween& MoveZ(Transform* t, float to, float d) {
  return AxisMove<2>(t, to, d, false);
}
Tween& LocalMoveX(Transform* t, float to, float d) {
  return AxisMove<0>(t, to, d, true);
}
Tween& LocalMoveY(Transform* t, float to, float d) {
  return AxisMove<1>(t, to, d, true);
}
Tween& LocalMoveZ(Transform* t, float to, float d) {
  return AxisMove<2>(t, to, d, true);
}

// The angles become a quaternion before tweening, so full turns are lost: 360 degrees about one
// axis ends where it began and produces no spin.
Tween& Rotate(Transform* transform, Vector3 eulerDegrees, float duration) {
  return TransformTween(
      transform, EulerToQuat(eulerDegrees), duration, [](Transform& t) { return t.Rotation(); },
      [](Transform& t, Quaternion q) { t.SetRotation(q); }, MixQ);
}

Tween& LocalRotate(Transform* transform, Vector3 eulerDegrees, float duration) {
  return LocalRotateQuaternion(transform, EulerToQuat(eulerDegrees), duration);
}

Tween& LocalRotateQuaternion(Transform* transform, Quaternion to, float duration) {
  return TransformTween(
      transform, to, duration, [](Transform& t) { return t.LocalRotation(); },
      [](Transform& t, Quaternion q) { t.SetLocalRotation(q); }, MixQ);
}

Tween& Scale(Transform* transform, Vector3 to, float duration) {
  return TransformTween(
      transform, to, duration, [](Transform& t) { return t.LocalScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, Mix3);
}

Tween& Scale(Transform* transform, float to, float duration) {
  return Scale(transform, Vector3(to), duration);
}

// The start is fixed at the call, so there is no begin step. From 10 to 20, e = 0.25 sends 12.5,
// and an overshooting e = 1.1 sends 21. `setter` must hold a callable, as it is invoked without a
// check.
Tween& Value(float from, float to, float duration, std::function<void(float)> setter) {
  return Add(duration, {}, [from, to, setter](float e) { setter(from + (to - from) * e); });
}

Tween& Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter) {
  return Add(duration, {}, [from, to, setter](float e) { setter(from + (to - from) * e); });
}

Tween& Value(Vector4 from, Vector4 to, float duration, std::function<void(Vector4)> setter) {
  return Add(duration, {}, [from, to, setter](float e) { setter(from + (to - from) * e); });
}

Tween& To(std::function<float()> getter, std::function<void(float)> setter, float to,
          float duration) {
  // Shared for the same reason as in TransformTween(): the getter runs in the begin closure, after
  // any delay, and the apply closure reads the result.
  auto from = std::make_shared<float>(0.0f);
  return Add(
      duration, [from, getter] { *from = getter(); },
      [from, to, setter](float e) { setter(*from + (to - *from) * e); });
}

Tween& DelayedCall(float delay, std::function<void()> fn, bool unscaledTime) {
  // With zero duration, progress is 1 on the first update that reaches the delay, so `fn` runs in
  // that same update. Even a delay of 0 waits for the manager's next pass and is not called from
  // here.
  return Add(0.0f, {}, {})
      .SetDelay(delay)
      .SetUpdate(unscaledTime)
      .SetEase(Ease::Linear)
      .OnComplete(std::move(fn));
}

int Kill(int id, bool complete) {
  Engine* engine = Engine::Current();
  return engine ? engine->Tweens().Kill(id, complete) : 0;
}

int KillTarget(const Object* target, bool complete) {
  Engine* engine = Engine::Current();
  return engine ? engine->Tweens().KillTarget(target, complete) : 0;
}

bool IsTweening(const Object* target) {
  Engine* engine = Engine::Current();
  return engine != nullptr && engine->Tweens().IsTweening(target);
}

}  // namespace platform::Tweens
