// Starts the salon's music loop on the background layer when the scene starts, unless it is
// already playing (the sound manager lives across scene loads, so a reload keeps the music
// going without a restart).
#pragma once

#include <memory>
#include <string>

#include "platform/scene/behaviour.h"

namespace game {

class BackgroundMusic : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  static constexpr const char* kDefaultClip = "sounds/bgm_loop";
  std::string Clip = kDefaultClip;

 protected:
  void Start() override;
};

}  // namespace game
