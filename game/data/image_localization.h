// A UI image that shows the sprite named by its key's localized value.
//
// Like Localization_View_Image, as the image component itself: it shows the sprite each time it
// is enabled (after the image's own enabling) and at start, and follows OnUpdateLocalization from
// its start until its destruction. With ResetImageSize its rect takes the sprite's native size.
#pragma once

#include <memory>
#include <string>

#include "game/data/localization_subscription.h"
#include "platform/ui/image.h"

namespace game {

class Image_Localization : public platform::Image {
 public:
  Image_Localization() = default;
  explicit Image_Localization(std::string localizationKey, bool resetImageSize = false)
      : LocalizationKey(std::move(localizationKey)), ResetImageSize(resetImageSize) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::string LocalizationKey;
  bool ResetImageSize = false;

  // Shows the sprite for the current value of LocalizationKey.
  virtual void OnLocalize();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  LocalizationSubscription subscription_;
};

}  // namespace game
