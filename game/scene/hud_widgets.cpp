/*
 * Creates UI objects under a given parent and dresses them with images, texts and buttons. Rect
 * and Stretch make the bare rects, AddImage and AddText attach a component to an existing object,
 * and AddButton combines them into a panel with a child label. FitToParent is separate: it
 * rescales a card from the current sizes, so it must be called again when the parent's size
 * changes.
 */
#include "game/scene/hud_widgets.h"

#include <algorithm>

#include "game/data/localization_view_text.h"
#include "game/ui/common_button.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game::hud {

using platform::GameObject;

GameObject* Rect(const std::string& name, platform::Transform* parent, platform::Vector2 anchor,
                 platform::Vector2 position, platform::Vector2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  platform::RectTransform* rect = platform::GetRectTransform(go);
  // Both anchors share one point, so the size stays fixed when the parent is resized.
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return go;
}

GameObject* Stretch(const std::string& name, platform::Transform* parent) {
  GameObject* go = GameObject::CreateUI(name, parent);
  platform::RectTransform* rect = platform::GetRectTransform(go);
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetOffsetMin({0.0f, 0.0f});
  rect->SetOffsetMax({0.0f, 0.0f});
  return go;
}

platform::Image* AddImage(GameObject* go, const std::string& sprite, platform::Color color) {
  auto* image = go->AddComponent<platform::Image>();
  if (!sprite.empty())
    image->SetSprite(platform::Resources::Load<platform::Sprite>("sprites/" + sprite));
  image->SetColor(color);
  return image;
}

platform::Text* AddText(GameObject* go, int fontSize, platform::Color color) {
  auto* text = go->AddComponent<platform::Text>();
  text->SetFontSize(fontSize);
  text->SetColor(color);
  text->SetAlignment(platform::TextAnchor::MiddleCenter);
  // Taps pass through the words to whatever lies beneath, such as a button's panel.
  text->SetRaycastTarget(false);
  return text;
}

platform::Text* AddLocalizedText(GameObject* go, const std::string& key, int fontSize,
                                 platform::Color color) {
  platform::Text* text = AddText(go, fontSize, color);
  go->AddComponent<Localization_View_Text>(key);
  return text;
}

CommonButton* AddButton(const std::string& name, platform::Transform* parent,
                        platform::Vector2 anchor, platform::Vector2 position,
                        platform::Vector2 size, const std::string& key, const std::string& text,
                        platform::Color color) {
  GameObject* go = Rect(name, parent, anchor, position, size);
  AddImage(go, "panel", color);
  auto* button = go->AddComponent<CommonButton>();
  button->m_commonSound = "sounds/tap";
  GameObject* label = Stretch("Label", go->GetTransform());
  // The label's size follows the button's height, rounded down: a height of 140 gives 58.
  const int fontSize = static_cast<int>(size.y * 0.42f);
  // With a key, `text` is ignored.
  if (key.empty()) {
    AddText(label, fontSize, kInk)->SetText(text);
  } else {
    AddLocalizedText(label, key, fontSize, kInk);
  }
  return button;
}

void FitToParent(platform::RectTransform& card, float margin) {
  const auto* room = dynamic_cast<const platform::RectTransform*>(card.GetTransform()->Parent());
  const platform::Vector2 size = card.SizeDelta();
  // Rejecting sizes of zero or less also keeps the divisions below valid.
  if (room == nullptr || size.x <= 0.0f || size.y <= 0.0f) return;
  const platform::Rect area = room->GetRect();
  // The tighter direction decides: a 1000 x 1160 card in a 1920 x 1080 room with margin 24 gets
  // min(1.872, 0.89), so 0.89. The lower bound keeps the scale positive even when the margins
  // exceed the room.
  const float scale = std::clamp(
      std::min((area.width - 2.0f * margin) / size.x, (area.height - 2.0f * margin) / size.y),
      0.05f, 1.0f);
  if (card.LocalScale().x != scale) card.SetLocalScale({scale, scale, 1.0f});
}

}  // namespace game::hud
