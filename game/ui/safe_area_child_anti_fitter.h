// Undoes a SafeAreaFitter's fit for one child on chosen sides, so that (for example) a background
// under a fitted panel still reaches the screen's edges.
//
// At start it finds the nearest SafeAreaFitter on its object or an ancestor and keeps its own
// anchors as authored; without a rect transform or a fitter it does nothing. A side is expanded
// when it is in both this child's anti-fit sides and the fitter's fitted sides; the child's other
// sides keep their authored anchors. The child's anchors are set so that the expanded sides land
// on the screen's edges given the panel's current anchors (which are fractions of the screen).
//
// It follows the fitter: under a continuous fitter it re-applies at the end of every frame in which
// the fitter has fitted; under any other fitter it applies once, at start if the fitter has
// already fitted, else at the end of the first frame after the fitter's first successful fit (a
// fitter that fits after start, or retries every frame, still gets its child expanded).
#pragma once

#include <memory>

#include "game/ui/safe_area_fitter.h"
#include "platform/math/rotation.h"
#include "platform/routines/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/rect_transform.h"

namespace game::Veltworks {

class SafeAreaChildAntiFitter : public platform::Behaviour {
 public:
  using FitMode = SafeAreaFitter::FitMode;

  static constexpr EnumFlagAttribute AntiFitModeAttribute{"Anti Fit Mode"};

  SafeAreaChildAntiFitter() = default;
  explicit SafeAreaChildAntiFitter(FitMode antiFitMode) : _antiFitMode(antiFitMode) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // Setting: the sides to expand back to the screen's edges.
  FitMode GetAntiFitMode() const { return _antiFitMode; }
  void SetAntiFitMode(FitMode mode) { _antiFitMode = mode; }

  // Finds the own rect and the fitter above; false (and nothing is done) if either is missing.
  bool Init();
  // Applies now and then follows the fitter (see above).
  platform::Routine RunAntiFit();
  // Sets the child's anchors from the fitter's panel anchors.
  void AntiFit();
  // Whether every side in `fitMode` is both anti-fitted here and fitted by the fitter.
  bool ShouldAntiFit(FitMode fitMode) const;
  // Whether every side in `fitMode` is anti-fitted here.
  bool MatchAntiFitMode(FitMode fitMode) const;

  // The fitter found at start, or null.
  SafeAreaFitter* ParentFitter() const { return _parentFitter.Get(); }

 protected:
  void Start() override;

 private:
  FitMode _antiFitMode = SafeAreaFitter::FIT_MODE_ALL;
  platform::Handle<platform::RectTransform> _trans;
  platform::Handle<SafeAreaFitter> _parentFitter;
  platform::Vector2 _originalAnchorMin{0.0f, 0.0f};
  platform::Vector2 _originalAnchorMax{0.0f, 0.0f};
};

}  // namespace game::Veltworks
