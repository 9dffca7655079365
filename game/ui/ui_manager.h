// The hold indicator: a radial fill that follows a tool on screen while the player holds a tool
// that must be held before it works.
//
// One per scene. The first UIManager to wake registers as Instance(); a later one, while the
// first is alive, destroys itself and does nothing more. A registration whose component was
// destroyed with its scene counts as none, so the next scene's UIManager registers.
//
// ShowTool(tool, offset) fills ToolProgress from 0 to 1 over kFillSeconds (ui_manager.cpp; the
// tools' hold time) through a value tween
// whose target is the tool's scene object, so cancelling the tweens of that object
// (Tweens::KillTarget(toolObject)) also stops the fill. Every late frame the indicator's root is
// placed on the canvas under the tool's screen point (main camera), plus m_offset in world
// units, and is active exactly while IsShowing holds. HideTool() and every step announcement
// hide it. A tool destroyed while followed hides the indicator.
#pragma once

#include <memory>

#include "game/flow/game_step.h"
#include "platform/math/rotation.h"
#include "platform/render/camera.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"

namespace game {

class UIManager : public platform::Behaviour {
 public:
  UIManager() = default;
  UIManager(const UIManager&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // The registered indicator of the running scene, or null.
  static UIManager* Instance() { return instance_.Get(); }

  // Root of the indicator; active only while it is shown. It must not be the UIManager's own
  // object (or an ancestor of it), which would switch off the manager's own per-frame hook.
  platform::Handle<platform::Transform> ProgressRoot;
  // The radial fill image; its fill amount runs from 0 to 1.
  platform::Handle<platform::Image> ToolProgress;
  platform::Handle<platform::GameObject> m_target;
  platform::Vector3 m_offset{0.0f, 0.0f, 0.0f};
  bool IsShowing = false;
  // The world camera of the canvas that holds ToolProgress, taken when the component wakes;
  // none for an overlay canvas, whose world space is the screen's pixels.
  platform::Handle<platform::Camera> renderCamera;

  void ShowTool(platform::GameObject* pTarget, platform::Vector3 offset);
  void HideTool();
  // Handler of GameAction::GameStep: any announcement hides the indicator.
  void OnTriggerStep(GameStep mStep);

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Late, so the indicator sees the tool where this frame's drag and tweens left it.
  void LateUpdate() override;

 private:
  // Places ProgressRoot over the followed tool; false when that cannot be done.
  bool FollowTarget();

  bool reportedNoCamera_ = false;
  inline static platform::Handle<UIManager> instance_;
};

}  // namespace game
