// Whether this run stands in for the engine's editor: a development build on a desktop host
// (there is no editor of our own; the desktop development app plays its part). The screen
// components use it for their editor-only behaviour (a simulated notch, a banner strip laid out
// with no banner). Tests and tools may override the answer.
#pragma once

#include <optional>

namespace game {

class EditorRun {
 public:
  EditorRun() = delete;

  static bool IsActive();
  // An empty value goes back to the build's own answer.
  static void Override(std::optional<bool> active);

 private:
  inline static std::optional<bool> override_;
};

}  // namespace game
