// Putting a localization key's value on screen, shared by the localized text and image views.
//
// Both do nothing for an empty key and never create the localization manager for one. Otherwise
// they ask the manager (creating it, and so loading the current language's table, on first use)
// for the key's value, which is the key itself when the table has no entry.
#pragma once

#include <string>

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

// Sets the key's value as the text; an empty value leaves the text as it is.
void ShowLocalizedText(platform::Text& text, const std::string& key);

// Treats the key's value as the resource path of a sprite and shows that sprite, resized to the
// sprite's native size when `resetImageSize` is set. An empty value, or a path with no sprite
// (the resource loader reports it), leaves the image's sprite and size as they are.
void ShowLocalizedSprite(platform::Image& image, const std::string& key, bool resetImageSize);

}  // namespace game
