/*
 * Picks the winning virtual camera and moves the brain's object to it. OnEnable and OnDisable
 * maintain one list shared by all worlds, each entry tagged with the world current at enabling.
 * Live searches that list, and CameraBrain::LateUpdate interpolates from a captured start pose to
 * the winner's present pose.
 */
#include "platform/render/virtual_camera.h"

#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/ease.h"

namespace platform {
namespace {
// Frame counts tie when two cameras are enabled in the same frame; this counter still orders them.
uint64_t nextEnableSerial = 1;

struct EnabledVirtualCamera {
  Handle<VirtualCamera> camera;
  World* world;
};

std::vector<EnabledVirtualCamera>& EnabledVirtualCameras() {
  static std::vector<EnabledVirtualCamera> list;
  return list;
}
}  // namespace

void VirtualCamera::OnEnable() {
  enabledFrame_ = Time::FrameCount();
  enableSerial_ = nextEnableSerial++;
  auto& list = EnabledVirtualCameras();
  // Dropping an earlier entry first keeps each camera listed once, with the current world.
  std::erase_if(list, [this](const EnabledVirtualCamera& e) { return e.camera.Get() == this; });
  list.push_back({Handle<VirtualCamera>(this), World::Current()});
}

void VirtualCamera::OnDisable() {
  std::erase_if(EnabledVirtualCameras(), [this](const EnabledVirtualCamera& e) {
    return !e.camera || e.camera.Get() == this;
  });
}

VirtualCamera* VirtualCamera::Live() {
  World* world = World::Current();
  if (!world) return nullptr;
  VirtualCamera* best = nullptr;
  auto& list = EnabledVirtualCameras();
  // Dead handles go first, since the loop uses the pointer without a null check. Among priority 10
  // with serial 3, 20 with serial 1 and 20 with serial 2, the last wins.
  std::erase_if(list, [](const EnabledVirtualCamera& e) { return !e.camera; });
  for (const EnabledVirtualCamera& entry : list) {
    VirtualCamera* v = entry.camera.Get();
    if (entry.world != world || !v->IsActiveAndEnabled()) continue;
    if (best == nullptr || v->priority_ > best->priority_ ||
        (v->priority_ == best->priority_ && v->enableSerial_ > best->enableSerial_)) {
      best = v;
    }
  }
  return best;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* target = VirtualCamera::Live();
  Transform* self = GetTransform();
  Camera* camera = GetComponent<Camera>();
  // Without a winner the pose and field of view stay as they are, and a running blend is dropped.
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
    // The start values stay fixed for the whole blend, so each frame interpolates afresh instead
    // of adding to the last result.
    fromPosition_ = self->Position();
    fromRotation_ = self->Rotation();
    fromFov_ = camera ? camera->FieldOfView() : target->FieldOfView();
  }
  const Transform* goal = target->GetTransform();
  float t = 1.0f;
  if (blending_) {
    blendElapsed_ += Time::DeltaTime();
    // Testing the elapsed time first also avoids dividing by zero if the blend time is set to 0
    // during a blend. At 0.125 s of 0.5 s the ratio is 0.25, which InOutQuad turns into t = 0.125.
    t = blendElapsed_ >= blendTime_ ? 1.0f
                                    : EvaluateEase(Ease::InOutQuad, blendElapsed_ / blendTime_);
    if (blendElapsed_ >= blendTime_) blending_ = false;
  }
  // The goal is read every frame, so a moving virtual camera is followed during the blend and,
  // with t = 1, matched after it.
  self->SetPositionAndRotation(fromPosition_ + (goal->Position() - fromPosition_) * t,
                               QuatSlerp(fromRotation_, goal->Rotation(), t));
  if (camera) camera->SetFieldOfView(fromFov_ + (target->FieldOfView() - fromFov_) * t);
}

}  // namespace platform
