// An ordered set of guide lines, one per stroke.
#pragma once

#include <memory>
#include <vector>

#include "game/sculpt/line_view.h"
#include "platform/scene/behaviour.h"

namespace game {

class GuideLineTemplet : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::vector<platform::Handle<LineView>> _lineViews;

  // The line of stroke `pIndex`; null (with an error in the log) outside the set.
  LineView* GetLine(int pIndex) const;
  int LineCount() const { return static_cast<int>(_lineViews.size()); }
};

}  // namespace game
