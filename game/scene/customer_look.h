// Dresses the head as the level's customer when the level starts: her hair style (the hair mesh
// that goes with her hair material), the size of her stray hairs and the strands her own brows
// lack (from the state that goes with her eyebrow material). It runs on the start announcement,
// after the face model has dressed the head with the level's materials and hidden its share of
// strands, so every strand it hides already wears the level's brow material and the final reveal
// shows it again in the chosen pigment.
#pragma once

#include <memory>
#include <vector>

#include "game/flow/game_step.h"
#include "platform/core/object.h"
#include "platform/scene/behaviour.h"

namespace platform {
class SkinnedMeshRenderer;
class Transform;
}  // namespace platform

namespace game {

struct LevelData;

class CustomerLook : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::SkinnedMeshRenderer> Hair;
  // Index 0 the worked brow (head-local -x), index 1 the other.
  std::vector<platform::Handle<platform::Transform>> StrayRoots;
  std::vector<platform::Handle<platform::Transform>> FinalRoots;

  // Dresses the head for a level record; records whose materials name no generated customer
  // leave it as it is.
  void Apply(const LevelData& level);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnStep(GameStep step);
  bool subscribed_ = false;
};

}  // namespace game
