// The game's one scene, "mainGame", built in code: the salon stage (camera rig, light, backdrop,
// the customer's head with its brows and guide lines, the tools on one unrotated root at the
// world origin, the cream layer), a component per procedure step with its virtual camera, the
// game manager with the level list, and the screen UI (level text, target picture, progress
// points, step hints, colour panel, next buttons, result popup, hold ring, banner strip), all
// inside a safe-area panel.
//
// Register() makes the scene loadable by name; the final step's next button reloads it for the
// next level. The content library is registered on the way, so every generated asset can be
// loaded by path. A missing asset (a level material, a sprite, a template) is reported by the
// resource loader with its path; the scene then shows a visible placeholder where it can (the
// magenta missing-material look, an empty image) and goes on.
#pragma once

#include <string>

namespace platform {
class SceneManager;
}  // namespace platform

namespace game {

class MainGameScene {
 public:
  static constexpr const char* kName = "mainGame";
  // Physics layers: the stray hairs only the razor's cast sees, the face the tools snap onto and
  // the knife paints, and the cream layer the pencil and sponge work.
  static constexpr int kHairLayer = 8;
  static constexpr int kFaceLayer = 9;
  static constexpr int kCreamLayer = 10;
  // Layer the pointer's presses pass through.
  static constexpr int kIgnorePointerLayer = 2;
  // Tools hover this far in front of the skin when they ride on it.
  static constexpr float kToolHover = -0.004f;
  // The razor rides higher: its blade box (3 mm deep, 2.5 mm ahead of the handle's tip) must
  // stay clear of the hairs, whose colliders it finds by sweeping toward the skin from where it
  // is (hairs it already touches are not found).
  static constexpr float kRazorHover = -0.0065f;

  // Registers the scene builder (and the content library) under kName.
  static void Register(platform::SceneManager& scenes);
  // Builds every object of the scene into the running world.
  static void Build();
};

}  // namespace game
