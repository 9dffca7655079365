#include "game/sculpt/guide_line_control.h"

#include <algorithm>
#include <vector>

#include "game/flow/game_action.h"
#include "game/flow/player_control.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/transform.h"

namespace game {

namespace {
constexpr double kNextStrokeWait = 0.5;

void SetActive(const platform::Component* component, bool active) {
  if (component != nullptr) component->GetGameObject()->SetActive(active);
}
}  // namespace

void GuideLineControl::Awake() {
  if (m_dragModel) m_dragModel->OnDrag.Subscribe(this, &GuideLineControl::OnDrag);
  SetActive(Templet_Real.Get(), false);
  SetActive(m_ControlLine.Get(), false);
  SetActive(m_handAnim.Get(), false);
  DragLineIndex = 0;
}

void GuideLineControl::OnDestroy() {
  if (m_dragModel) m_dragModel->OnDrag.Unsubscribe(this, &GuideLineControl::OnDrag);
}

void GuideLineControl::OnDisable() {
  // Deactivation stops the completion routine; the stroke is offered again on the next start.
  completing_ = false;
  staleDrag_ = false;
}

void GuideLineControl::TriggerGuide() {
  if (!Templet_Noraml || !Templet_Real || !m_ControlLine || !m_dragModel) {
    platform::Log::Error(platform::Format(
        "GuideLineControl->TriggerGuide: [{0}] misses a template, the control line or the tool",
        GetGameObject()->Name()));
    return;
  }
  SetActive(m_ControlLine.Get(), true);
  if (LineView* shown = Templet_Noraml->GetLine(DragLineIndex)) shown->PlayBlink();
  LineView* real = Templet_Real->GetLine(DragLineIndex);
  platform::Transform* start = real != nullptr ? real->GetPoint(0) : nullptr;
  if (start == nullptr) return;
  m_ControlLine->ResetLine(start->Position());
  SetActive(m_dragModel.Get(), true);
  PutToolOnStart();
  // A press held from before this offer (made while the last stroke completed) traces nothing:
  // only a press on the offered stroke counts.
  staleDrag_ = m_dragModel->InDrag;
}

void GuideLineControl::PutToolOnStart() {
  if (platform::Transform* p0 = m_ControlLine ? m_ControlLine->GetPoint(0) : nullptr) {
    m_dragModel->GetTransform()->SetPosition(p0->Position());
  }
}

void GuideLineControl::OnDrag(int32_t mState) {
  // The tool outlives this step's activity; strokes are traced only while the step shows them.
  if (!IsActiveAndEnabled() || completing_) return;
  if (staleDrag_) {
    // The press began before this stroke was offered: its drag frames and its release are not
    // this stroke's. The tool goes back to the start point for the next, real press.
    if (mState == DragState::Release) {
      staleDrag_ = false;
      if (m_dragModel) PutToolOnStart();
    }
    return;
  }
  if (mState == DragState::Drag) {
    if (platform::Transform* p1 = m_ControlLine ? m_ControlLine->GetPoint(1) : nullptr) {
      p1->SetPosition(m_dragModel->GetTransform()->Position());
    }
  } else if (mState == DragState::Release) {
    // Every stroke has been traced: nothing is left to complete.
    if (!Templet_Real || DragLineIndex >= Templet_Real->LineCount()) return;
    if (Templet_Noraml) {
      if (LineView* shown = Templet_Noraml->GetLine(DragLineIndex)) {
        shown->StopBlink();
        SetActive(shown, false);
      }
    }
    SetActive(m_ControlLine.Get(), false);
    completing_ = true;
    StartRoutine(ShowHandAnim());
  }
}

platform::Routine GuideLineControl::ShowHandAnim() {
  if (m_handAnim) {
    SetActive(m_handAnim.Get(), true);
    co_await m_handAnim->ShowHandAnim(m_ControlLine);
  }
  BlendTexture();
  co_await platform::WaitForSeconds(kNextStrokeWait);
  completing_ = false;
  DragLineIndex += 1;
  if (Templet_Real && DragLineIndex < Templet_Real->LineCount()) {
    TriggerGuide();
  } else {
    SetActive(m_dragModel.Get(), false);
    GameAction::GameStepComplete.Raise(GameStep::Culling);
  }
}

void GuideLineControl::BlendTexture() {
  PlayerControl* face = PlayerControl::Instance();
  platform::Texture2D* detail = face != nullptr ? face->DetailTexture.get() : nullptr;
  const bool hasMark = DragLineIndex >= 0 &&
                       DragLineIndex < static_cast<int32_t>(m_LineTextures.size()) &&
                       m_LineTextures[static_cast<size_t>(DragLineIndex)];
  if (detail == nullptr || !hasMark) {
    platform::Log::Error(platform::Format(
        "GuideLineControl->BlendTexture: no detail texture or no mark for stroke [{0}]",
        DragLineIndex));
    return;
  }
  BlendInto(*m_LineTextures[static_cast<size_t>(DragLineIndex)], *detail);
}

void GuideLineControl::BlendInto(const platform::Texture2D& source, platform::Texture2D& target) {
  if (source.Width() > target.Width() || source.Height() > target.Height()) {
    platform::Log::Error(platform::Format(
        "GuideLineControl->BlendTexture: mark [{0}] ({1}x{2}) is larger than [{3}] ({4}x{5}); "
        "only the overlap is painted",
        source.Name(), source.Width(), source.Height(), target.Name(), target.Width(),
        target.Height()));
  }
  const int width = std::min(source.Width(), target.Width());
  const int height = std::min(source.Height(), target.Height());
  // Whole-texture reads and one write of the 8-bit pixels instead of a conversion call per
  // pixel: the same float arithmetic on the same pixels, at a fraction of a stroke's former cost.
  const std::vector<platform::Color32> marks = source.GetPixels32();
  std::vector<platform::Color32> pixels = target.GetPixels32();
  for (int y = 0; y < height; ++y) {
    const platform::Color32* s = marks.data() + static_cast<size_t>(y) * source.Width();
    platform::Color32* d = pixels.data() + static_cast<size_t>(y) * target.Width();
    for (int x = 0; x < width; ++x) {
      if (s[x].a == 0) continue;  // weight 0: the detail pixel stays exactly as it is
      const platform::Color sc(s[x]);
      d[x] = platform::Color32(sc * sc.a + platform::Color(d[x]) * (1.0f - sc.a));
    }
  }
  target.SetPixels32(pixels);
  target.Apply(false);
}

}  // namespace game
