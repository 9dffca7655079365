// Texts: a UTF-8 string drawn with a font over the rect, wrapped and aligned.
//
// Without a font set the default UI font is used; with no font at all the text draws nothing
// (the font's loading error says why). Invalid UTF-8 shows U+FFFD for each bad sequence and
// logs a warning naming the object.
#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace platform {

class Font;

class Text : public Graphic {
 public:
  Text();
  Text(const Text& other) = default;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // The font in use: the one set, else the default UI font (null if neither exists).
  Font* GetFont() const;
  void SetFont(Handle<Font> font);
  int FontSize() const { return settings_.fontSize; }
  void SetFontSize(int size);
  TextAnchor Alignment() const { return settings_.alignment; }
  void SetAlignment(TextAnchor alignment);
  HorizontalWrapMode HorizontalOverflow() const { return settings_.horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode VerticalOverflow() const { return settings_.verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  float LineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(float spacing);

  // The layout for the current rect (lines, extent); empty without a font.
  TextLayoutResult Layout() const;
  // Width and height the text needs unwrapped (rect units).
  float PreferredWidth() const;
  float PreferredHeight() const;

  Texture* MainTexture() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  uint64_t GeometryKey() const override;

 private:
  void Changed();
  TextSettings SettingsForCanvas() const;

  std::string text_;
  std::u32string decoded_;
  Handle<Font> font_;
  TextSettings settings_;
};

}  // namespace platform
