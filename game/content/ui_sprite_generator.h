// UI pictures: round colour swatches, the next button, progress points, the photo frame, the
// hold ring, the target picture frame, the banner strip and the salon backdrop. Each is a
// texture ("textures/ui/<name>") with a sprite over all of it ("sprites/<name>").
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Texture2D;
}  // namespace platform

namespace game::content {

// The sprite names, in registration order.
const std::vector<std::string>& UiSpriteNames();
// The picture of `name` (one of UiSpriteNames()), or null for another name.
std::unique_ptr<platform::Texture2D> BuildUiTexture(const std::string& name);
// The salon wall behind the head: a warm pastel gradient with a soft glow. 256 x 256.
std::unique_ptr<platform::Texture2D> BuildBackdropTexture();

}  // namespace game::content
