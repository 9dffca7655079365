/*
 * Looks up a stroke's line by index, turning an index outside the list into a logged error and a
 * null result.
 */
#include "game/sculpt/guide_line_templet.h"

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace game {

LineView* GuideLineTemplet::GetLine(int pIndex) const {
  if (pIndex < 0 || pIndex >= LineCount()) {
    platform::Log::Error(platform::Format("GuideLineTemplet->GetLine: no line [{0}] in [{1}]",
                                          pIndex, GetGameObject()->Name()));
    return nullptr;
  }
  return _lineViews[static_cast<size_t>(pIndex)].Get();
}

}  // namespace game
