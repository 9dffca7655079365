/*
 * Turns a safe area in pixels into panel anchors. Awake finds the panel, then Awake and Update
 * both go through Refresh, which compares the current area with LastSafeArea and calls
 * ApplySafeArea only when they differ.
 */
#include "game/ads/banner_safe_area.h"

#include "game/ads/editor_run.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/screen.h"

namespace game::VeltworksAds {

void BannerSafeArea::Awake() {
  Panel = platform::GetRectTransform(GetGameObject());
  if (!Panel) {
    platform::Log::Error("BannerSafeArea->Awake: NO UI rect on [" + GetGameObject()->Name() + "]");
  }
  Refresh();
}

void BannerSafeArea::Update() {
  Refresh();
}

void BannerSafeArea::Refresh() {
  platform::Rect r = GetSafeArea();
  // LastSafeArea starts as all zeros, so the first area that is not all zeros is applied.
  if (r != LastSafeArea) ApplySafeArea(r);
}

platform::Rect BannerSafeArea::GetSafeArea() const {
  if (!EditorRun::IsActive() || Sim == SimDevice::None) return platform::Screen::SafeArea();
  const float width = static_cast<float>(platform::Screen::Width());
  const float height = static_cast<float>(platform::Screen::Height());
  // A 1000 by 2000 screen takes the portrait entry: y is about 83.7 and the height about 1807.9
  // pixels. A square screen takes the landscape one.
  const platform::Rect& n = width < height ? NSA_iPhoneX[0] : NSA_iPhoneX[1];
  return {n.x * width, n.y * height, n.width * width, n.height * height};
}

void BannerSafeArea::ApplySafeArea(platform::Rect r) {
  // Stored before the size check, so a missing screen size is logged once per change and not on
  // each frame.
  LastSafeArea = r;
  const int width = platform::Screen::Width();
  const int height = platform::Screen::Height();
  if (width <= 0 || height <= 0) {
    platform::Log::Error("BannerSafeArea->ApplySafeArea: NO screen size for [" +
                         GetGameObject()->Name() + "]");
    return;
  }
  if (Panel) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Continuing the example, the vertical anchors run from 83.7 / 2000 = 0.042 to 1891.6 / 2000 =
    // 0.946.
    Panel->SetAnchorMin({r.x / w, r.y / h});
    Panel->SetAnchorMax({(r.x + r.width) / w, (r.y + r.height) / h});
  }
  platform::Log::Info(platform::Format(
      "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
      GetGameObject()->Name(), r.x, r.y, r.width, r.height, width, height));
}

}  // namespace game::VeltworksAds
