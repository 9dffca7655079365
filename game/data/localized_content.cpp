/*
 * Looks up a key through LocalizationMgr and puts the result into a UI component, as the shared
 * last step of the localized views. An empty key or value, or a sprite that does not load, leaves
 * the component as it was.
 */
#include "game/data/localized_content.h"

#include "game/data/localization_mgr.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {

// The key's value; empty for an empty key or when there is no manager.
std::string LocalizedValue(const std::string& key) {
  if (key.empty()) return {};
  const LocalizationMgr* manager = LocalizationMgr::Instance();
  if (manager == nullptr) return {};
  return manager->GetLocalization(key);
}

}  // namespace

void ShowLocalizedText(platform::Text& text, const std::string& key) {
  std::string value = LocalizedValue(key);
  if (value.empty()) return;
  text.SetText(std::move(value));
}

void ShowLocalizedSprite(platform::Image& image, const std::string& key, bool resetImageSize) {
  const std::string path = LocalizedValue(key);
  if (path.empty()) return;
  const platform::Handle<platform::Sprite> sprite =
      platform::Resources::Load<platform::Sprite>(path);
  if (!sprite) return;
  image.SetSprite(sprite);
  // Comes after SetSprite so that the size is taken from the new sprite.
  if (resetImageSize) image.SetNativeSize();
}

}  // namespace game
