// Frames the picture for the screen it is on, every frame after the camera brain has posed the
// main camera from the step's virtual camera (whose position and field of view it leaves as the
// step set them). On top of that pose it sets the camera's screen fit (platform/render/camera.h):
//   1. the frame a 9:16 portrait screen would show fills as much of the safe area as it can:
//      its width on taller screens, its height on wider ones;
//   2. the subject, the worked brow (its hair roots and stray hairs) with its guide lines and a
//      margin for the tools' paths, is then kept inside the part of the safe area that the HUD
//      leaves free (HudLayout::FreeArea): zoomed out and moved the least that brings it in.
// Since the reference frame always shows whole, whatever a player can reach on the reference
// screen (the cream layer's working part, the tools at rest) stays on the screen.
// A change of the screen or the safe area applies at once; other changes (a panel showing, the
// camera moving to the next step) ease in over a fraction of a second.
#pragma once

#include <memory>
#include <vector>

#include "game/ui/screen_fit.h"
#include "platform/core/object.h"
#include "platform/math/rect.h"
#include "platform/scene/behaviour.h"

namespace platform {
class Camera;
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class HudLayout;

class CameraFraming : public platform::Behaviour {
 public:
  // The aspect (width / height) of the screen the scene's cameras were set up on.
  static constexpr float kReferenceAspect = 1080.0f / 1920.0f;
  // Room around the subject's points for the tools' paths across them, world units.
  static constexpr float kSubjectMargin = 0.008f;
  // Room between the subject and the free area's edges, as a share of the screen's shorter side.
  static constexpr float kRoomPadding = 0.02f;
  // The subject is never zoomed out below this share of the reference framing.
  static constexpr float kMinZoom = 0.4f;
  // How fast the fit follows its goal, per second.
  static constexpr float kFollowRate = 8.0f;

  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::Camera> camera;
  platform::Handle<HudLayout> hud;
  // Besides the face's worked brow: objects whose positions and their descendants' belong to the
  // subject (the guide lines)...
  std::vector<platform::Handle<platform::Transform>> subjects;
  // ...and objects whose drawn bounds belong to it while they show.
  std::vector<platform::Handle<platform::GameObject>> shownSubjects;

  // Fits the camera now; `snap` skips the easing.
  void Refit(bool snap);
  // The subject's screen rectangle under the camera's current fit; empty without a subject.
  platform::Rect SubjectOnScreen() const;
  // The fit the camera eases towards, as of the last Refit.
  const ViewFit& Goal() const { return goal_; }

 protected:
  void Start() override { Refit(true); }
  void LateUpdate() override { Refit(false); }

 private:
  ViewFit current_;
  ViewFit goal_;
  bool placed_ = false;
  int lastWidth_ = 0, lastHeight_ = 0;
  platform::Rect lastSafe_;
};

}  // namespace game
