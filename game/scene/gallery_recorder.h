// Puts each finished level's before and after photos into the gallery (GalleryStore) with the
// stars the level was rated with: once per level, in the frame the result popup shows them,
// under the level's number.
#pragma once

#include <memory>

#include "platform/scene/behaviour.h"

namespace game {

class FinalStep;

class GalleryRecorder : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<FinalStep> finalStep;
  bool Saved() const { return saved_; }

 protected:
  void Update() override;

 private:
  bool saved_ = false;
};

}  // namespace game
