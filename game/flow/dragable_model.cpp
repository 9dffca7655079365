/*
 * Turns pointer presses on a tool into movement and drag states. The press records the tool's
 * plane, its distance from the camera and the grip offset; each drag frame rebuilds the position
 * from these and the current pointer, then reports. CanHandle gates the Drag reports: it is set at
 * the press or by a delayed call, and the release clears it.
 */
#include "game/flow/dragable_model.h"

#include <glm/glm.hpp>

#include "game/ui/ui_manager.h"
#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"

namespace game {

using platform::Vector3;

namespace {

// The snap ray starts one unit behind the tool's plane and reaches one unit beyond it.
constexpr float kRepairReach = 2.0f;

platform::Camera* MainCamera(const platform::GameObject* tool, const char* operation) {
  platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) {
    platform::Log::Error(std::string("DragableModel->") + operation + ": NO main camera to drag [" +
                         tool->Name() + "]");
  }
  return camera;
}

// Finding the main camera walks the whole scene, so a press or a drag frame looks it up once
// and passes it on.
Vector3 PointerPoint(const platform::Camera& camera, float depth) {
  platform::Vector2 pointer = platform::Engine::Current()->Input().MousePosition();
  return camera.ScreenToWorldPoint(Vector3(pointer.x, pointer.y, depth));
}

}  // namespace

Vector3 DragableModel::GetMousePos(float depth) const {
  platform::Camera* camera = MainCamera(GetGameObject(), "GetMousePos");
  if (camera == nullptr) return Vector3(0.0f, 0.0f, 0.0f);
  return PointerPoint(*camera, depth);
}

void DragableModel::OnEnable() {
  CanHandle = false;
}

void DragableModel::OnPointerPressed() {
  if (!Enable) return;
  platform::Camera* camera = MainCamera(GetGameObject(), "Press");
  if (camera == nullptr) return;
  platform::Transform* transform = GetTransform();
  const Vector3 position = transform->Position();
  _recordZPos = position.z;
  // Dragging reuses this depth, so an unmoved pointer gives the same world point as at the press
  // and the tool stays where it was.
  _recordZ = glm::length(camera->GetTransform()->Position() - position);
  offset = position - PointerPoint(*camera, _recordZ);
  // With the tool at x 2 and the pointer's point at x 1.5, offset.x is 0.5, and dragging to 3 puts
  // the tool at 3.5. The zero z leaves the depth to _recordZPos alone.
  offset.z = 0.0f;
  InDrag = true;
  if (m_needDelay) {
    // A handle rather than this, because the tool may be destroyed before the delay ends; the
    // target set below lets the release cancel the call.
    platform::Handle<DragableModel> self = this;
    platform::Tweens::DelayedCall(DelayTime, [self] {
      if (!self) return;
      self->CanHandle = true;
      if (UIManager* ui = UIManager::Instance()) ui->HideTool();
    }).SetTarget(GetGameObject());
    if (UIManager* ui = UIManager::Instance()) {
      ui->ShowTool(GetGameObject(), UIOffset);
    } else {
      platform::Log::Warning("DragableModel->Press: NO UIManager to show the hold of [" +
                             GetGameObject()->Name() + "]");
    }
    // While the hold timer has yet to run out, the press ends here unreported.
    if (!CanHandle) return;
  } else {
    CanHandle = true;
  }
  Raise(DragState::Press);
}

void DragableModel::OnPointerDragged() {
  if (!Enable) return;
  platform::Camera* camera = MainCamera(GetGameObject(), "Drag");
  if (camera == nullptr) return;
  platform::Transform* transform = GetTransform();
  const Vector3 p = PointerPoint(*camera, _recordZ);
  transform->SetPosition(Vector3(p.x, p.y, _recordZPos) + offset);
  if (m_needRepairDepth) {
    // The position was just put back on the press plane, so snaps do not add up over frames. For a
    // plane at z 5 the ray covers z 4 to 6.
    const Vector3 from = transform->Position() - Vector3(0.0f, 0.0f, 1.0f);
    if (auto hit = platform::Physics::Raycast(from, Vector3(0.0f, 0.0f, 1.0f), kRepairReach,
                                              repairLayer)) {
      transform->SetPosition(hit->point + repairOffset);
    }
  }
  if (CanHandle) Raise(DragState::Drag);
}

void DragableModel::OnPointerReleased() {
  if (!Enable) return;
  InDrag = false;
  CanHandle = false;
  if (m_needDelay) {
    // A timer still running would otherwise set CanHandle after the release.
    platform::Tweens::KillTarget(GetGameObject());
    platform::Tweens::KillTarget(GetTransform());
    if (UIManager* ui = UIManager::Instance()) ui->HideTool();
  }
  // Raised last, so handlers already see InDrag and CanHandle as false.
  Raise(DragState::Release);
}

}  // namespace game
