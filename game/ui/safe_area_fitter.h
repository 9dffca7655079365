// Fits a UI panel to the device's safe area by moving its anchors.
//
// The chosen sides of the panel (FitMode) take the safe area's edges as anchors, measured as
// fractions of the screen, so the panel's parent is expected to span the whole screen (a canvas
// root). The other sides keep the anchors the panel had before its first fit, and every later fit
// starts again from those, never from its own earlier result.
//
// When it fits (RefreshMode): once at creation, once at start (the default), once at the end of
// the first frame (after start), every frame until the first fit that succeeds, or every frame
// for the panel's whole life. A per-frame fitter only changes anchors when the safe area or the
// fitted sides changed since the last fit.
//
// A fit fails, and counts as not done, when the object has no rect transform or while the screen
// reports no size (before the window exists); OnUpdateOnce keeps trying every frame until it
// succeeds.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ui/enum_flag_attribute.h"
#include "platform/math/rect.h"
#include "platform/math/rotation.h"
#include "platform/routines/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/rect_transform.h"

namespace game::Veltworks {

class SafeAreaFitter : public platform::Behaviour {
 public:
  // The sides of the panel that follow the safe area; a set of bit flags.
  enum class FitMode : uint32_t { Left = 1, Right = 2, Top = 4, Bottom = 8 };
  static constexpr FitMode FIT_MODE_ALL = static_cast<FitMode>(15);

  // The moments at which a fit may happen, and the bit that makes it continuous.
  enum class RefreshFlag : uint32_t {
    Once = 0,
    Continuous = 1,
    OnAwake = 256,
    OnStart = 512,
    AfterStart = 1024,
    OnUpdate = 2048,
  };

  // A moment combined with the continuity bit.
  enum class RefreshMode : uint32_t {
    OnAwake = 256,
    OnStart = 512,
    AfterStart = 1024,
    OnUpdateOnce = 2048,
    OnUpdateContinuously = 2049,
  };

  friend constexpr FitMode operator|(FitMode a, FitMode b) {
    return static_cast<FitMode>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
  }
  friend constexpr FitMode operator&(FitMode a, FitMode b) {
    return static_cast<FitMode>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
  }

  static constexpr EnumFlagAttribute FitModeAttribute{"Fit Mode"};

  SafeAreaFitter() = default;
  SafeAreaFitter(RefreshMode refreshMode, FitMode fitMode)
      : _refreshMode(refreshMode), _fitMode(fitMode) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // Settings: when to fit and which sides follow the safe area.
  RefreshMode GetRefreshMode() const { return _refreshMode; }
  void SetRefreshMode(RefreshMode mode) { _refreshMode = mode; }
  FitMode GetFitMode() const { return _fitMode; }
  void SetFitMode(FitMode mode) { _fitMode = mode; }

  // The entry every moment calls: fits when `refreshPoint` is one of this fitter's moments and the
  // fitter is continuous or has not fitted yet.
  void Refresh(RefreshFlag refreshPoint);
  // Fits now if the safe area or the fitted sides changed since the last fit. False when the fit
  // cannot be made (no rect transform, or a screen without size); true otherwise.
  bool RefreshSafeArea();
  // Sets the panel's anchors from `safeArea` (screen pixels) for the fitted sides.
  void FitSafeArea(const platform::Rect& safeArea);
  bool NeedFitSafeArea(const platform::Rect& safeArea) const;
  // Keeps the panel's current anchors as the authored ones, until the first successful fit.
  void RecordOriginalAnchors();

  // The panel's rect transform (looked up on first use); null on an object without one.
  platform::RectTransform* Panel();
  bool AlreadyRefreshed() const { return _alreadyRefreshed; }
  bool RefreshIsContinuous() const;
  // Whether every side in `fitMode` is fitted.
  bool MatchFitMode(FitMode fitMode) const;
  // Whether every bit of `refreshFlag` is in the refresh mode.
  bool MatchRefreshFlag(RefreshFlag refreshFlag) const;
  // Whether Refresh(refreshPoint) would try to fit now.
  bool ShouldRefresh(RefreshFlag refreshPoint) const;

  // Waits for the end of the current frame, then refreshes for the AfterStart moment.
  platform::Routine RefreshAfterStart();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  RefreshMode _refreshMode = RefreshMode::OnStart;
  bool _alreadyRefreshed = false;
  FitMode _fitMode = FIT_MODE_ALL;
  FitMode _lastFitMode = static_cast<FitMode>(0);
  platform::Vector2 _originalAnchorMin{0.0f, 0.0f};
  platform::Vector2 _originalAnchorMax{0.0f, 0.0f};
  platform::Handle<platform::RectTransform> _panel;
  platform::Rect _lastSafeArea;
};

}  // namespace game::Veltworks
