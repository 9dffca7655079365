// The sound of a tool at work, on the sound manager's effects layer: on a dragged tool (a
// DragableModel on the same object) it starts with the first drag frame of each press, so a tool
// that is only touched, or still waits out its hold delay, stays silent. A looping sound (the
// razor's buzz) plays until the release or until the tool is put away; a one-shot (the blade's
// scratch) plays once per stroke.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/behaviour.h"

namespace game {

class ToolSound : public platform::Behaviour {
 public:
  ToolSound() = default;
  ToolSound(std::string clip, bool loop) : Clip(std::move(clip)), Loop(loop) {}
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  std::string Clip;
  bool Loop = false;

  // True from the first drag frame of a press to its release.
  bool Sounding() const { return sounding_; }

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnDrag(int32_t state);
  void Silence();
  bool sounding_ = false;
  bool subscribed_ = false;
};

}  // namespace game
