// One progress point above the scene: an image showing the state of one middle step of the
// level (0 still ahead, 1 in progress, 2 done).
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/behaviour.h"

namespace platform {
class Image;
class Sprite;
}  // namespace platform

namespace game {

class PointView : public platform::Behaviour {
 public:
  PointView() = default;
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::Image> content;
  // Sprites by state; must not be empty.
  std::vector<platform::Handle<platform::Sprite>> stateSprites;

  // Shows the sprite of `State` clamped into the sprite list, so a point with fewer sprites
  // shows its last one for the higher states. With no sprites it logs an error and shows nothing
  // new.
  void SetState(int State);
};

}  // namespace game
