// The UI system: keeps the enabled canvases and runs the UI's part of the frame on the current
// engine. While any canvas is enabled it hooks the render phase (layout of every root canvas,
// then drawing); the event system lays out again before its raycasts.
#pragma once

#include <functional>
#include <vector>

namespace platform {

class Canvas;

class UiSystem {
 public:
  UiSystem() = delete;

  // Every enabled canvas, in the order they were enabled.
  static const std::vector<Canvas*>& Canvases();
  // Lays out every active root canvas for the current screen.
  static void LayoutAll();
  // What the render phase runs after the layout (the UI renderer sets it); none by default.
  static void SetDrawHook(std::function<void()> draw);

 private:
  friend class Canvas;
  static void Add(Canvas* canvas);
  static void Remove(Canvas* canvas);
};

}  // namespace platform
