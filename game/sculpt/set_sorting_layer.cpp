/*
 * Applies the stored layer name and order to a renderer; a renderer found by the lookup stays in
 * MyRenderer, so later calls skip the search.
 */
#include "game/sculpt/set_sorting_layer.h"

#include "platform/core/log.h"

namespace game {

void SetSortingLayer::SetLayer() {
  if (!MyRenderer) MyRenderer = GetComponent<platform::Renderer>();
  if (!MyRenderer) {
    platform::Log::Error("SetSortingLayer->SetLayer: NO renderer on [" + GetGameObject()->Name() +
                         "]");
    return;
  }
  MyRenderer->SetSortingLayerName(MySortingLayer);
  MyRenderer->SetSortingOrder(MySortingOrderInLayer);
}

}  // namespace game
