// Development capture with transparency: on the T key, captures the screen twice through
// `camera`, against white and against black, and writes a PNG whose alpha is the coverage the
// two captures imply, as "<folder>/NNNN shot.png" (NNNN the running number, at least 4 digits).
// The background colour stays black afterwards.
#pragma once

#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/texture2d.h"
#include "platform/scene/behaviour.h"

namespace game {

class TransparencyShot : public platform::Behaviour {
 public:
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  platform::Handle<platform::Camera> camera;
  int videoFrame = 0;
  // Relative to the working directory, as a development tool writes.
  std::string folder = "TakePhoto";

  // Runs one capture now; returns the path written, or the empty string (logged) on failure.
  std::string TakeShot();

  // The coverage image of a white-background and a black-background capture of the same size:
  // pixels differing by ~1 in red become (0, 0, 0, 0), others the white capture times 1 - d.
  static std::unique_ptr<platform::Texture2D> Combine(const platform::Texture2D& white,
                                                      const platform::Texture2D& black);
  // "NNNN shot.png" for `frame` (zero padded to at least four digits).
  static std::string ShotFileName(int frame);

 protected:
  void Update() override;
};

}  // namespace game
