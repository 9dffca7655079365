// A button that, after its own click (sound and OnClickEvent), announces an item choice on
// GameAction::SelectItem with its kind and index.
#pragma once

#include <cstdint>
#include <memory>

#include "game/flow/game_step.h"
#include "game/ui/common_button.h"

namespace game {

class CommonSelectButton : public CommonButton {
 public:
  CommonSelectButton() = default;
  CommonSelectButton(const CommonSelectButton&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  ItemType m_type = ItemType::Knife;
  int32_t m_Index = 0;

  void OnClick() override;
};

}  // namespace game
