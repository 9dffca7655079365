// The level text at the top of the HUD in the current language ("Niveau 3"): the localized
// value of "level_title" with the running level in place of {0}. The game manager writes the
// level into the text when a level begins; this view puts the localized words back in the same
// frame (it looks after every frame's updates) and again on every language change.
#pragma once

#include <memory>

#include "game/data/localization_view_text.h"

namespace game {

class LevelTitleView : public Localization_View_Text {
 public:
  static constexpr const char* kKey = "level_title";

  LevelTitleView() : Localization_View_Text(kKey) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  void OnLocalize() override;

 protected:
  void LateUpdate() override;

 private:
  int shownLevel_ = -1;
  std::string shownText_;
};

}  // namespace game
