// A UI text that shows the localized value of its key.
//
// Like Localization_View_Text, as the text component itself: it shows the value each time it is
// enabled (after the text's own enabling) and at start, and follows OnUpdateLocalization from its
// start until its destruction.
#pragma once

#include <memory>
#include <string>

#include "game/data/localization_subscription.h"
#include "platform/ui/text.h"

namespace game {

class Text_Localization : public platform::Text {
 public:
  Text_Localization() = default;
  explicit Text_Localization(std::string localizationKey)
      : LocalizationKey(std::move(localizationKey)) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::string LocalizationKey;

  // Shows the current value of LocalizationKey.
  virtual void OnLocalize();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  LocalizationSubscription subscription_;
};

}  // namespace game
