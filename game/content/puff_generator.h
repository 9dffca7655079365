// The puff shown where a hair is shaved off: a quick burst of soft cream-white specks that
// drift out, grow and fade within half a second. Template "Puff" (a ParticleSystem on the root
// that plays when the copy wakes).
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
