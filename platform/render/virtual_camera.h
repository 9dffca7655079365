// Virtual cameras steer the main camera: each frame (late update) the brain on the main camera
// takes the pose and field of view of the highest-priority enabled virtual camera (the latest
// enabled wins a tie), easing from the previous pose over a short blend when the winner changes.
#pragma once

#include "platform/math/rotation.h"
#include "platform/scene/behaviour.h"

namespace platform {

class Camera;

class VirtualCamera : public Behaviour {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

  // The live virtual camera of the running scene, or null. Enabled virtual cameras are kept in a
  // list as they are enabled and disabled, so this never walks the scene.
  static VirtualCamera* Live();
  // When it was last enabled (frame count), to break priority ties.
  uint64_t EnabledFrame() const { return enabledFrame_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int priority_ = 10;
  float fieldOfView_ = 60.0f;
  uint64_t enabledFrame_ = 0;
  uint64_t enableSerial_ = 0;
  friend class CameraBrain;
};

// Put on the main camera's object. The blend lasts `BlendTime` seconds of scaled time with an
// in-out ease; a blend interrupted by another change starts from wherever the camera is.
class CameraBrain : public Behaviour {
 public:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  float BlendTime() const { return blendTime_; }
  void SetBlendTime(float seconds) { blendTime_ = seconds; }
  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }

 protected:
  void LateUpdate() override;

 private:
  float blendTime_ = 0.5f;
  Handle<VirtualCamera> live_;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
  Vector3 fromPosition_{0, 0, 0};
  Quaternion fromRotation_{1, 0, 0, 0};
  float fromFov_ = 60.0f;
};

}  // namespace platform
