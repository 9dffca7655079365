#include "game/ui/safe_area_child_anti_fitter.h"

#include "platform/routines/wait.h"

namespace game::Veltworks {
namespace {

uint32_t Bits(SafeAreaFitter::FitMode mode) {
  return static_cast<uint32_t>(mode);
}

}  // namespace

void SafeAreaChildAntiFitter::Start() {
  if (!Init()) return;
  _originalAnchorMin = _trans->AnchorMin();
  _originalAnchorMax = _trans->AnchorMax();
  StartRoutine(RunAntiFit());
}

bool SafeAreaChildAntiFitter::Init() {
  _trans = platform::GetRectTransform(GetGameObject());
  _parentFitter = GetGameObject()->GetComponentInParent<SafeAreaFitter>();
  return _trans && _parentFitter;
}

platform::Routine SafeAreaChildAntiFitter::RunAntiFit() {
  const bool appliedAtStart = _parentFitter && _parentFitter->AlreadyRefreshed();
  if (appliedAtStart) AntiFit();
  co_await platform::WaitForEndOfFrame();
  while (_parentFitter && _parentFitter->RefreshIsContinuous()) {
    if (_parentFitter->AlreadyRefreshed()) AntiFit();
    co_await platform::WaitForEndOfFrame();
  }
  if (appliedAtStart || !_parentFitter) co_return;
  // A fitter that fits once but later than this start (after start, or on a frame of its
  // retries): expand once its fit has happened.
  while (_parentFitter && !_parentFitter->AlreadyRefreshed()) {
    co_await platform::WaitForEndOfFrame();
  }
  if (_parentFitter) AntiFit();
}

void SafeAreaChildAntiFitter::AntiFit() {
  SafeAreaFitter* fitter = _parentFitter.Get();
  platform::RectTransform* trans = _trans.Get();
  if (fitter == nullptr || trans == nullptr) return;
  platform::RectTransform* panel = fitter->Panel();
  if (panel == nullptr) return;
  const platform::Vector2 panelMin = panel->AnchorMin();
  const platform::Vector2 panelMax = panel->AnchorMax();
  const platform::Vector2 span = panelMax - panelMin;
  platform::Vector2 anchorMin = _originalAnchorMin;
  platform::Vector2 anchorMax = _originalAnchorMax;
  // A panel squeezed to nothing on an axis cannot be expanded from: that axis keeps its anchors.
  if (span.x != 0.0f) {
    if (ShouldAntiFit(FitMode::Left)) anchorMin.x = -panelMin.x / span.x;
    if (ShouldAntiFit(FitMode::Right)) anchorMax.x = (1.0f - panelMax.x) / span.x + 1.0f;
  }
  if (span.y != 0.0f) {
    if (ShouldAntiFit(FitMode::Bottom)) anchorMin.y = -panelMin.y / span.y;
    if (ShouldAntiFit(FitMode::Top)) anchorMax.y = (1.0f - panelMax.y) / span.y + 1.0f;
  }
  // Re-applied every frame under a continuous fitter: only a change moves the child.
  if (trans->AnchorMin() != anchorMin) trans->SetAnchorMin(anchorMin);
  if (trans->AnchorMax() != anchorMax) trans->SetAnchorMax(anchorMax);
}

bool SafeAreaChildAntiFitter::ShouldAntiFit(FitMode fitMode) const {
  const SafeAreaFitter* fitter = _parentFitter.Get();
  return fitter != nullptr && MatchAntiFitMode(fitMode) && fitter->MatchFitMode(fitMode);
}

bool SafeAreaChildAntiFitter::MatchAntiFitMode(FitMode fitMode) const {
  return (Bits(_antiFitMode) & Bits(fitMode)) == Bits(fitMode);
}

}  // namespace game::Veltworks
