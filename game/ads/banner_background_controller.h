// The background strip behind the advertising banner, sized from the banner height that the
// ad service reports on AdBanners::StatusChanged.
//
// The first controller to wake registers as Instance(), survives scene loads and runs Setup();
// a later one, while the first is alive, destroys its object at once (its destruction log is
// still written) and the first keeps receiving events. The last height received is kept in a
// static and re-applied by the set-up of a new controller, so it survives scene loads.
//
// For a banner height h > 0 the strip is h + 20 units tall with its vertical anchored position
// at (h + 20) / 2 - 10, so with a centred pivot it spans from 10 units below its anchor to
// h + 10 above; a height of 0 or less collapses it to nothing at position 0. The strip is
// activated by every event and never deactivated.
#pragma once

#include <memory>

#include "platform/scene/behaviour.h"
#include "platform/ui/rect_transform.h"

namespace game {

class BannerBackgroundController : public platform::Behaviour {
 public:
  BannerBackgroundController() = default;
  BannerBackgroundController(const BannerBackgroundController&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  static BannerBackgroundController* Instance() { return instance_.Get(); }

  // The strip, a UI element; set in the scene.
  platform::Handle<platform::GameObject> backgroundImage;
  // The strip's rect, looked up at set-up.
  platform::Handle<platform::RectTransform> backgroundRect;
  // Last banner height received; 0 at process start.
  inline static int backgroundLastHeight = 0;

  // Handler of AdBanners::StatusChanged: `adHeight` is the banner height.
  void ShowBannersBackground(int adHeight);
  // Subscription and first layout.
  void Setup();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  inline static platform::Handle<BannerBackgroundController> instance_;
};

}  // namespace game
