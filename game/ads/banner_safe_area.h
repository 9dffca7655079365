// Fits a UI panel's anchors to the device's safe area, checked every frame and re-applied only
// when the safe area changed (so its log line is written once per change).
//
// In an editor run (editor_run.h) with Sim set to a device, the safe area is that device's
// normalized safe area (portrait when the screen is narrower than tall, else landscape) scaled
// to the screen; otherwise it is the screen's own safe area. Anchors are the safe area divided
// by the screen size in pixels.
#pragma once

#include <array>
#include <memory>

#include "platform/math/rect.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/rect_transform.h"

namespace game::VeltworksAds {

class BannerSafeArea : public platform::Behaviour {
 public:
  enum class SimDevice { None = 0, iPhoneX = 1 };

  BannerSafeArea() = default;
  BannerSafeArea(const BannerSafeArea&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::RectTransform> Panel;
  // Last applied safe area in screen pixels.
  platform::Rect LastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
  // The simulated device of editor runs.
  inline static SimDevice Sim = SimDevice::None;
  // Normalized safe area of the simulated device: portrait, then landscape.
  std::array<platform::Rect, 2> NSA_iPhoneX{
      platform::Rect(0.0f, 0.04187192f, 1.0f, 0.9039409f),
      platform::Rect(0.054187194f, 0.056f, 0.89162564f, 0.944f)};

  void Refresh();
  // The safe area in screen pixels.
  platform::Rect GetSafeArea() const;
  void ApplySafeArea(platform::Rect r);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game::VeltworksAds
