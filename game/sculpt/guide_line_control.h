// The stroke sequence of the guide-line step.
//
// For each stroke (in the order of Templet_Real's lines) the visible line of Templet_Noraml
// blinks, the control line sits on the stroke's start point and the tool is put there. While the
// tool is dragged, the control line's second point follows it; at the release the lines hide,
// the hands demonstrate the stroke, the stroke's mark texture is blended into the face model's
// detail texture when the demonstration's routine ends, and kNextStrokeWait (in the .cpp) later
// the next stroke is offered.
// After the last stroke the tool hides and GameStepComplete(Culling) is raised once.
//
// A stroke is traced only by a press made after it was offered: a release that comes while a
// stroke is still completing is ignored, and so is a press held across the offer of the next
// stroke (its drag frames and its release; the tool then goes back to the start point). So
// DragLineIndex grows by exactly one per stroke and never passes the number of strokes.
#pragma once

#include <memory>
#include <vector>

#include "game/flow/dragable_model.h"
#include "game/sculpt/guide_line_templet.h"
#include "game/sculpt/hand_anim.h"
#include "game/sculpt/line_view.h"
#include "platform/render/texture2d.h"
#include "platform/scene/behaviour.h"

namespace game {

class GuideLineControl : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<GuideLineTemplet> Templet_Noraml;
  platform::Handle<GuideLineTemplet> Templet_Real;
  platform::Handle<DragableModel> m_dragModel;
  std::vector<platform::Handle<platform::Texture2D>> m_LineTextures;
  platform::Handle<HandAnim> m_handAnim;
  platform::Handle<LineView> m_ControlLine;
  int32_t DragLineIndex = 0;

  // Offers the current stroke.
  void TriggerGuide();

  // Blends `source` over `target` pixel by pixel at the same coordinates (source alpha as the
  // weight, on all four channels) and uploads `target` without mip levels. Only the part of
  // `source` that lies inside `target` is blended; a larger source is reported.
  static void BlendInto(const platform::Texture2D& source, platform::Texture2D& target);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;

 private:
  void OnDrag(int32_t mState);
  platform::Routine ShowHandAnim();
  void BlendTexture();
  void PutToolOnStart();

  bool completing_ = false;
  // The tool was held when the current stroke was offered; cleared by that press's release.
  bool staleDrag_ = false;
};

}  // namespace game
