// The step of a level's first entry: it only switches its virtual camera and StepEnable.
#pragma once

#include <memory>

#include "game/flow/step_base.h"

namespace game {

class StartStep : public StepBase {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace game
