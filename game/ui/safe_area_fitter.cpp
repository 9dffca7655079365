/*
 * Awake, Start, Update and the end-of-frame routine each hand their own flag to Refresh, and the
 * refresh mode decides which of those calls goes on to a fit. RefreshSafeArea then compares the
 * safe area and the chosen sides with those of the last fit and calls FitSafeArea only on a
 * change. The first success seen by Refresh sets _alreadyRefreshed, which ends the one-shot modes
 * and freezes the recorded original anchors.
 */
#include "game/ui/safe_area_fitter.h"

#include "game/ui/safe_area_binding.h"
#include "platform/routines/wait.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace game::Veltworks {
namespace {

uint32_t Bits(SafeAreaFitter::FitMode mode) {
  return static_cast<uint32_t>(mode);
}

}  // namespace

void SafeAreaFitter::Awake() {
  Refresh(RefreshFlag::OnAwake);
}

void SafeAreaFitter::Start() {
  Refresh(RefreshFlag::OnStart);
  if (_refreshMode == RefreshMode::AfterStart) StartRoutine(RefreshAfterStart());
}

void SafeAreaFitter::Update() {
  Refresh(RefreshFlag::OnUpdate);
}

platform::Routine SafeAreaFitter::RefreshAfterStart() {
  co_await platform::WaitForEndOfFrame();
  Refresh(RefreshFlag::AfterStart);
}

void SafeAreaFitter::Refresh(RefreshFlag refreshPoint) {
  if (!ShouldRefresh(refreshPoint)) return;
  const bool fitted = RefreshSafeArea();
  // The flag only ever turns on, so a continuous fitter whose later attempt fails still counts as
  // fitted.
  _alreadyRefreshed = _alreadyRefreshed || fitted;
}

bool SafeAreaFitter::RefreshSafeArea() {
  if (Panel() == nullptr) return false;
  // Anchors are fractions of the screen: without a size there is nothing to divide by yet.
  if (platform::Screen::Width() <= 0 || platform::Screen::Height() <= 0) return false;
  const platform::Rect safeArea = SafeAreaBinding::SafeArea();
  // Unchanged input counts as success: the anchors are left alone, yet the caller still sees a
  // fit.
  if (!NeedFitSafeArea(safeArea)) return true;
  FitSafeArea(safeArea);
  _lastSafeArea = safeArea;
  _lastFitMode = _fitMode;
  return true;
}

bool SafeAreaFitter::NeedFitSafeArea(const platform::Rect& safeArea) const {
  return safeArea != _lastSafeArea || _fitMode != _lastFitMode;
}

void SafeAreaFitter::FitSafeArea(const platform::Rect& safeArea) {
  platform::RectTransform* panel = Panel();
  if (panel == nullptr) return;
  // Must run before the anchors are written below, or the first fit's values would be recorded as
  // the originals.
  RecordOriginalAnchors();
  const float width = static_cast<float>(platform::Screen::Width());
  const float height = static_cast<float>(platform::Screen::Height());
  platform::Vector2 anchorMin = _originalAnchorMin;
  platform::Vector2 anchorMax = _originalAnchorMax;
  // On a screen 1000 pixels wide, a safe area from x = 50 to x = 950 gives anchors 0.05 and 0.95.
  if (MatchFitMode(FitMode::Left)) anchorMin.x = safeArea.x / width;
  if (MatchFitMode(FitMode::Right)) anchorMax.x = safeArea.XMax() / width;
  if (MatchFitMode(FitMode::Bottom)) anchorMin.y = safeArea.y / height;
  if (MatchFitMode(FitMode::Top)) anchorMax.y = safeArea.YMax() / height;
  panel->SetAnchorMin(anchorMin);
  panel->SetAnchorMax(anchorMax);
}

void SafeAreaFitter::RecordOriginalAnchors() {
  if (_alreadyRefreshed) return;
  platform::RectTransform* panel = Panel();
  if (panel == nullptr) return;
  _originalAnchorMin = panel->AnchorMin();
  _originalAnchorMax = panel->AnchorMax();
}

platform::RectTransform* SafeAreaFitter::Panel() {
  if (!_panel) _panel = platform::GetRectTransform(GetGameObject());
  return _panel.Get();
}

bool SafeAreaFitter::RefreshIsContinuous() const {
  return MatchRefreshFlag(RefreshFlag::Continuous);
}

bool SafeAreaFitter::MatchFitMode(FitMode fitMode) const {
  return (Bits(_fitMode) & Bits(fitMode)) == Bits(fitMode);
}

bool SafeAreaFitter::MatchRefreshFlag(RefreshFlag refreshFlag) const {
  const auto mode = static_cast<uint32_t>(_refreshMode);
  const auto flag = static_cast<uint32_t>(refreshFlag);
  // OnUpdateContinuously (2049) holds both OnUpdate (2048) and Continuous (1); OnUpdateOnce (2048)
  // lacks the second, so it stops after one success.
  return (mode & flag) == flag;
}

bool SafeAreaFitter::ShouldRefresh(RefreshFlag refreshPoint) const {
  return MatchRefreshFlag(refreshPoint) && (RefreshIsContinuous() || !_alreadyRefreshed);
}

}  // namespace game::Veltworks
