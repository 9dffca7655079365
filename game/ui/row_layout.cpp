/*
 * Collects the active children that have a rect transform and spreads them symmetrically about
 * zero, rewriting only positions that differ.
 */
#include "game/ui/row_layout.h"

#include <vector>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace game {

void RowLayout::Arrange() {
  std::vector<platform::RectTransform*> row;
  for (platform::Transform* child : GetTransform()->Children()) {
    if (!child->GetGameObject()->ActiveSelf()) continue;
    if (platform::RectTransform* rect = platform::GetRectTransform(child->GetGameObject())) {
      row.push_back(rect);
    }
  }
  // Three children 64 apart sit at -64, 0 and 64; the empty case is separate because size() - 1
  // would wrap round.
  const float first = -0.5f * Spacing * static_cast<float>(row.empty() ? 0 : row.size() - 1);
  for (size_t i = 0; i < row.size(); ++i) {
    const platform::Vector2 place(first + Spacing * static_cast<float>(i), 0.0f);
    if (row[i]->AnchoredPosition() != place) row[i]->SetAnchoredPosition(place);
  }
}

}  // namespace game
