/*
 * Once per late frame, Cast turns the object's pose into a Sample, and LateUpdate either extends
 * the running stroke through StrokeTo or starts one with StampAt. last_ holds the previous frame's
 * sample and is empty between strokes, so clearing it is what ends a stroke. StrokeTo dereferences
 * last_ and therefore runs only after LateUpdate has checked it. Stamps change the pixels first,
 * and ApplyTouched uploads them once at the end of the frame.
 */
#include "platform/paint/painter.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/paint/paintable_texture.h"
#include "platform/physics/collider.h"
#include "platform/scene/transform.h"

namespace platform {

Painter::Painter(const Painter& other)
    : Behaviour(other),
      BrushColor(other.BrushColor),
      Radius(other.Radius),
      Hardness(other.Hardness),
      Spacing(other.Spacing),
      MaxDistance(other.MaxDistance),
      LayerMask(other.LayerMask) {}

void Painter::OnEnable() {
  last_.reset();
}

void Painter::OnDisable() {
  last_.reset();
}

bool Painter::RadiusUsable() {
  if (std::isfinite(Radius) && Radius > 0.0f) {
    // A usable radius rearms the report, so a radius that turns bad again later is logged again.
    reportedRadius_ = false;
    return true;
  }
  if (!reportedRadius_) {
    reportedRadius_ = true;
    Log::Error(Format("Painter [{0}]: brush radius {1} must be above zero; nothing is painted",
                      GetGameObject()->Name(), Radius));
  }
  return false;
}

std::optional<Painter::Sample> Painter::Cast(Vector3 origin, Vector3 direction) const {
  auto hit = Physics::Raycast(origin, direction, MaxDistance, LayerMask);
  // Texture coordinates mean something only on a triangle hit. Only one ray is cast, so an
  // unpaintable collider in front hides a paintable one behind it.
  if (!hit || hit->triangleIndex < 0 || !hit->collider) return std::nullopt;
  bool paintable = false;
  for (PaintableTexture* target :
       hit->collider->GetGameObject()->GetComponents<PaintableTexture>()) {
    paintable = paintable || target->IsActiveAndEnabled();
  }
  if (!paintable) return std::nullopt;
  return Sample{hit->collider, origin, direction, hit->textureCoord};
}

void Painter::StampAt(const Sample& sample, const Brush& brush) {
  for (PaintableTexture* target :
       sample.collider->GetGameObject()->GetComponents<PaintableTexture>()) {
    target->Stamp(sample.uv, brush);
  }
}

void Painter::ApplyTouched(const Sample& sample) {
  for (PaintableTexture* target :
       sample.collider->GetGameObject()->GetComponents<PaintableTexture>()) {
    target->Apply();
  }
}

void Painter::StrokeTo(const Sample& next, const Brush& brush) {
  const Sample& from = *last_;
  const float length = glm::length(next.uv - from.uv);
  if (!(length > 0.0f)) return;  // resting: the stroke's first stamp is already there
  float step = Spacing > 0.0f ? Spacing * Radius : Radius;
  if (length / step > static_cast<float>(kMaxStampsPerFrame)) {
    step = length / static_cast<float>(kMaxStampsPerFrame);
  }
  // The first stamp completes the spacing left over from the last frame. With step 0.0025,
  // carried_ 0.001 and length 0.006, stamps fall at 0.0015 and 0.004, and 0.002 is carried on.
  float s = step - carried_;
  float lastStamp = -carried_;
  for (; s <= length; s += step) {
    const float t = s / length;
    const Vector3 origin = glm::mix(from.origin, next.origin, t);
    const Vector3 direction = glm::mix(from.direction, next.direction, t);
    std::optional<Sample> between;
    if (t >= 1.0f) {
      between = next;
    } else if (glm::length(direction) > 1e-6f) {  // a half turn between frames has no middle
      between = Cast(origin, direction);
    }
    // A ray that misses or meets another collider leaves a gap, but its place still counts for the
    // spacing.
    if (between && between->collider == next.collider) StampAt(*between, brush);
    lastStamp = s;
  }
  carried_ = length - lastStamp;
}

void Painter::LateUpdate() {
  if (!RadiusUsable()) {
    last_.reset();
    return;
  }
  const Transform* transform = GetTransform();
  std::optional<Sample> now = Cast(transform->Position(), transform->Forward());
  if (!now) {
    last_.reset();
    return;
  }
  const Brush brush{BrushColor, Radius, Hardness};
  if (last_ && last_->collider == now->collider && last_->collider) {
    StrokeTo(*now, brush);
  } else {
    StampAt(*now, brush);
    carried_ = 0.0f;
  }
  last_ = now;
  // StrokeTo stamps only on this sample's collider, so its object holds every texture painted this
  // frame.
  ApplyTouched(*now);
}

}  // namespace platform
