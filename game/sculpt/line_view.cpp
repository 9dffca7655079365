/*
 * Feeds a line renderer from the child transforms and blinks it by switching that renderer on and
 * off. Awake finds the renderer, and Start gives it width and material. Update rebuilds the points
 * each frame, so moving a child is enough to reshape the line. The blink hangs on animCoroutine:
 * PlayBlink starts one only while it is empty, and StopBlink and OnDisable empty it.
 */
#include "game/sculpt/line_view.h"

#include <vector>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/transform.h"

namespace game {

void LineView::Awake() {
  _renderer = GetComponent<platform::LineRenderer>();
}

void LineView::Start() {
  if (!_renderer) {
    platform::Log::Error(
        platform::Format("LineView->Start: no line renderer on [{0}]", GetGameObject()->Name()));
    return;
  }
  _renderer->SetStartWidth(width);
  _renderer->SetEndWidth(width);
  // The renderer gets its own copy, so changes to its material do not reach m_Material.
  if (m_Material) _renderer->AdoptMaterial(0, std::make_unique<platform::Material>(*m_Material));
}

void LineView::Update() {
  const auto& children = GetTransform()->Children();
  std::vector<platform::Vector3> points;
  points.reserve(children.size());
  float length = 0.0f;
  for (const platform::Transform* child : children) {
    platform::Vector3 p = child->Position();
    // Points at (0, 0, 0), (3, 0, 0) and (3, 4, 0) add 3 and 4 to give 7.
    if (!points.empty()) length += glm::distance(points.back(), p);
    points.push_back(p);
  }
  m_Length = length;
  if (_renderer) _renderer->SetPositions(std::move(points));
}

void LineView::OnDisable() {
  // The engine stops an object's routines when it is deactivated; forget the handle with it so
  // that the next PlayBlink starts the blink again.
  animCoroutine = {};
}

platform::Transform* LineView::GetPoint(int index) const {
  platform::Transform* t = GetTransform();
  if (index < 0 || index >= t->ChildCount()) return nullptr;
  return t->GetChild(index);
}

void LineView::ResetLine(platform::Vector3 pPosition) {
  platform::Transform* p0 = GetPoint(0);
  platform::Transform* p1 = GetPoint(1);
  if (p0 == nullptr || p1 == nullptr) {
    platform::Log::Error(
        platform::Format("LineView->ResetLine: [{0}] needs two points", GetGameObject()->Name()));
    return;
  }
  p0->SetPosition(pPosition);
  p1->SetPosition(pPosition);
  if (_renderer) {
    // Written straight to the renderer, so the old shape is gone without waiting for the next
    // Update.
    _renderer->SetPositionCount(2);
    _renderer->SetPosition(0, pPosition);
    _renderer->SetPosition(1, pPosition);
  }
}

void LineView::PlayBlink() {
  // Activation comes before the routine starts, because routines do not outlast a deactivated
  // object.
  if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
  if (!animCoroutine) animCoroutine = StartRoutine(Blink());
}

void LineView::StopBlink() {
  if (!animCoroutine) return;
  StopRoutine(animCoroutine);
  animCoroutine = {};
}

platform::Routine LineView::Blink() {
  const platform::Wait wait = platform::WaitForSeconds(kBlinkSeconds);
  co_await platform::WaitForEndOfFrame();
  // Has no exit of its own; one cycle lasts 0.8 s.
  while (true) {
    if (_renderer) _renderer->SetEnabled(true);
    co_await wait;
    if (_renderer) _renderer->SetEnabled(false);
    co_await wait;
  }
}

}  // namespace game
