// Shows the localized value of a key in the UI text on the same object.
//
// It shows the value each time it is enabled, and at start, where it also begins to follow
// OnUpdateLocalization (refreshing on every raise) until it is destroyed. A key without a table
// entry shows the key itself; an empty key leaves the text alone.
#pragma once

#include <memory>
#include <string>

#include "game/data/localization_subscription.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/text.h"

namespace game {

class Localization_View_Text : public platform::Behaviour {
 public:
  Localization_View_Text() = default;
  explicit Localization_View_Text(std::string localizationKey)
      : LocalizationKey(std::move(localizationKey)) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::string LocalizationKey;

  // The text it drives: the one set, else the UI text on the same object (then kept); null if
  // there is none.
  platform::Text* Text();

  // Shows the current value of LocalizationKey. Without a UI text to drive it warns, naming the
  // object and the key.
  virtual void OnLocalize();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Handle<platform::Text> m_text;
  LocalizationSubscription subscription_;
};

}  // namespace game
