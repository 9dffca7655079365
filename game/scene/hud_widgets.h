// Small builders for the HUD's own panels (settings, gallery): rects placed on their parent by
// anchor, plain images, texts and labelled buttons, in the 1080 x 1920 reference units of the
// canvas.
#pragma once

#include <string>

#include "platform/math/color.h"
#include "platform/math/rotation.h"

namespace platform {
class GameObject;
class Image;
class Text;
class RectTransform;
class Transform;
}  // namespace platform

namespace game {

class CommonButton;

namespace hud {

inline const platform::Color kInk(0.33f, 0.16f, 0.27f, 1.0f);
inline const platform::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
inline const platform::Color kShade(0.25f, 0.12f, 0.2f, 0.72f);
inline const platform::Color kOn(1.0f, 0.55f, 0.72f, 1.0f);
inline const platform::Color kOff(0.78f, 0.74f, 0.76f, 1.0f);

// A rect under `parent` anchored at `anchor` (normalised in the parent), centred there plus
// `position`, `size` reference units.
platform::GameObject* Rect(const std::string& name, platform::Transform* parent,
                           platform::Vector2 anchor, platform::Vector2 position,
                           platform::Vector2 size);
// A rect filling its parent.
platform::GameObject* Stretch(const std::string& name, platform::Transform* parent);
// An image of the sprite "sprites/<sprite>", or a plain rectangle of `color` without one.
platform::Image* AddImage(platform::GameObject* go, const std::string& sprite,
                          platform::Color color = kWhite);
platform::Text* AddText(platform::GameObject* go, int fontSize, platform::Color color);
// A text showing the localized value of `key`, following language changes.
platform::Text* AddLocalizedText(platform::GameObject* go, const std::string& key, int fontSize,
                                 platform::Color color);
// A tap-sound button on a rounded panel of `color` with a text child "Label" (localized when
// `key` is given, else showing `text`).
CommonButton* AddButton(const std::string& name, platform::Transform* parent,
                        platform::Vector2 anchor, platform::Vector2 position,
                        platform::Vector2 size, const std::string& key, const std::string& text,
                        platform::Color color = kOn);

// Scales `card` down (never up) so that it fits its parent's rect with `margin` units to spare
// on every side: a panel built for a tall screen stays whole on a wide or small one.
void FitToParent(platform::RectTransform& card, float margin);

}  // namespace hud
}  // namespace game
