// Puts a renderer into a sorting layer at an order within it, each time the component is
// enabled. With no renderer set it takes the one on its own object and keeps it; with none
// there either it reports an error naming the object and changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/renderer.h"
#include "platform/scene/behaviour.h"

namespace game {

class SetSortingLayer : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::Renderer> MyRenderer;
  std::string MySortingLayer;
  int32_t MySortingOrderInLayer = 0;

  void SetLayer();

 protected:
  void OnEnable() override { SetLayer(); }
};

}  // namespace game
