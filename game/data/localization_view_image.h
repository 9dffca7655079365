// Shows the sprite named by a key's localized value in the UI image on the same object.
//
// The value is a sprite's resource path. It shows it each time it is enabled, and from its start
// until its destruction it follows OnUpdateLocalization (refreshing on every raise). With
// ResetImageSize the image's rect takes the sprite's native size. An empty key, an empty value or
// a path without a sprite leaves the image as it is; a key without a table entry is tried as the
// path itself.
#pragma once

#include <memory>
#include <string>

#include "game/data/localization_subscription.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/image.h"

namespace game {

class Localization_View_Image : public platform::Behaviour {
 public:
  Localization_View_Image() = default;
  explicit Localization_View_Image(std::string localizationKey, bool resetImageSize = false)
      : LocalizationKey(std::move(localizationKey)), ResetImageSize(resetImageSize) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::string LocalizationKey;
  bool ResetImageSize = false;

  // The image it drives: the one set, else the UI image on the same object (then kept); null if
  // there is none.
  platform::Image* Image();

  // Shows the sprite for the current value of LocalizationKey. Without a UI image to drive it
  // warns, naming the object and the key.
  virtual void OnLocalize();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Handle<platform::Image> m_image;
  LocalizationSubscription subscription_;
};

}  // namespace game
