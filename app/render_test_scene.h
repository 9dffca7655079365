// The fixed scene of `--render-test`: a lit, textured skin sphere swollen by a blend shape and a
// line arcing around it, seen by the main camera. Everything it makes is owned by the returned
// object, which must outlive the scene's use.
#pragma once

#include <memory>

namespace app {

class RenderTestScene {
 public:
  // Builds the scene's objects in the current world.
  static std::unique_ptr<RenderTestScene> Build();
  ~RenderTestScene();

 private:
  RenderTestScene();
  struct Assets;
  std::unique_ptr<Assets> assets_;
};

}  // namespace app
