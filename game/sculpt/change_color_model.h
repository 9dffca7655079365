// A placeholder component with no behaviour: its start and per-frame hooks do nothing.
#pragma once

#include <memory>

#include "platform/scene/behaviour.h"

namespace game {

class ChangeColorModel : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

 protected:
  void Start() override {}
};

}  // namespace game
