#include "platform/render/virtual_camera.h"

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/ease.h"

namespace platform {
namespace {
uint64_t nextEnableSerial = 1;
}

void VirtualCamera::OnEnable() {
  enabledFrame_ = Time::FrameCount();
  enableSerial_ = nextEnableSerial++;
}

VirtualCamera* VirtualCamera::Live() {
  World* world = World::Current();
  if (!world) return nullptr;
  VirtualCamera* best = nullptr;
  for (const auto& object : world->Scene().Objects()) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
    for (VirtualCamera* v : object->GetComponents<VirtualCamera>()) {
      if (!v->IsActiveAndEnabled()) continue;
      if (best == nullptr || v->priority_ > best->priority_ ||
          (v->priority_ == best->priority_ && v->enableSerial_ > best->enableSerial_)) {
        best = v;
      }
    }
  }
  return best;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* target = VirtualCamera::Live();
  Transform* self = GetTransform();
  Camera* camera = GetComponent<Camera>();
  if (target == nullptr) {
    live_.Reset();
    blending_ = false;
    return;
  }
  if (live_.Get() != target) {
    // A first virtual camera cuts; later changes blend from the current pose.
    const bool hadOne = static_cast<bool>(live_) || live_.Identity() != nullptr;
    live_ = target;
    blending_ = hadOne && blendTime_ > 0.0f;
    blendElapsed_ = 0.0f;
    fromPosition_ = self->Position();
    fromRotation_ = self->Rotation();
    fromFov_ = camera ? camera->FieldOfView() : target->FieldOfView();
  }
  const Transform* goal = target->GetTransform();
  float t = 1.0f;
  if (blending_) {
    blendElapsed_ += Time::DeltaTime();
    t = blendElapsed_ >= blendTime_ ? 1.0f
                                    : EvaluateEase(Ease::InOutQuad, blendElapsed_ / blendTime_);
    if (blendElapsed_ >= blendTime_) blending_ = false;
  }
  self->SetPositionAndRotation(fromPosition_ + (goal->Position() - fromPosition_) * t,
                               QuatSlerp(fromRotation_, goal->Rotation(), t));
  if (camera) camera->SetFieldOfView(fromFov_ + (target->FieldOfView() - fromFov_) * t);
}

}  // namespace platform
