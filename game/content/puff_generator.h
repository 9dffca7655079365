// The puff shown where a hair is shaved off: a quick spray of fine cream-white specks that fly
// out a few millimetres, shrink and fade within a third of a second. Small, short-lived specks
// read as a spray in the air at the blade; large soft dots that grow as they fade would linger
// as pale smudges on the skin around the cut. Template "Puff" (a ParticleSystem on the root that
// plays when the copy wakes).
#pragma once

#include <memory>

namespace platform {
class Template;
class Texture2D;
}  // namespace platform

namespace game::content {

// A soft round dot, white with an alpha falloff. 64 x 64.
std::unique_ptr<platform::Texture2D> BuildSoftDotTexture();
std::unique_ptr<platform::Template> BuildPuffTemplate();

}  // namespace game::content
