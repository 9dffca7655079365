/*
 * Lays out a string with a font and emits one textured quad per glyph. SetText() decodes the UTF-8
 * once, and layout and measuring work from that decoded copy. The setters mark the vertices dirty,
 * while changes in the font's atlas are noticed through GeometryKey(). Layout and both preferred
 * sizes take their settings from SettingsForCanvas(), so they agree on the canvas scale.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"
#include "platform/render/texture2d.h"
#include "platform/scene/game_object.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/utf8.h"

namespace platform {

Text::Text() {
  // Dark grey, the usual default for UI text.
  SetColor(Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f));
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  bool valid = true;
  decoded_ = DecodeUtf8(text_, &valid);
  if (!valid) {
    // A text that is not on an object yet is reported by its own name.
    std::string owner = GetGameObject() ? GetGameObject()->Name() : Name();
    Log::Warning("Text->SetText: text of [" + owner +
                 "] is not valid UTF-8; bad bytes show as U+FFFD");
  }
  Changed();
}

Font* Text::GetFont() const {
  if (Font* font = font_.Get()) return font;
  return Font::Default();
}

void Text::SetFont(Handle<Font> font) {
  font_ = std::move(font);
  Changed();
}

void Text::SetFontSize(int size) {
  // Sizes below 1, including negative ones, become 1.
  settings_.fontSize = std::max(size, 1);
  Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
  settings_.alignment = alignment;
  Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  settings_.horizontalOverflow = mode;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  settings_.verticalOverflow = mode;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  settings_.lineSpacing = spacing;
  Changed();
}

void Text::Changed() {
  SetVerticesDirty();
}

TextSettings Text::SettingsForCanvas() const {
  TextSettings settings = settings_;
  // The scale goes into a copy, so the stored settings do not depend on the canvas.
  settings.pixelsPerUnit = CanvasScaleFactor();
  return settings;
}

TextLayoutResult Text::Layout() const {
  Font* font = GetFont();
  RectTransform* rect = GetRectTransform();
  if (font == nullptr || rect == nullptr) return {};
  return LayoutText(*font, decoded_, rect->GetRect(), SettingsForCanvas());
}

float Text::PreferredWidth() const {
  Font* font = GetFont();
  if (font == nullptr) return 0.0f;
  TextSettings settings = SettingsForCanvas();
  // Without wrapping the width does not depend on the rect, so an empty one is passed.
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  return MeasureText(*font, decoded_, Rect(), settings).width;
}

float Text::PreferredHeight() const {
  Font* font = GetFont();
  RectTransform* rect = GetRectTransform();
  if (font == nullptr) return 0.0f;
  TextSettings settings = SettingsForCanvas();
  // The rect's width still matters for wrapping, but its height must not cut lines off the
  // measurement.
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  return MeasureText(*font, decoded_, rect ? rect->GetRect() : Rect(), settings).height;
}

uint64_t Text::GeometryKey() const {
  Font* font = GetFont();
  // Mixes the font's identity, shifted above the low 40 bits, with its atlas generation. Either
  // one changing alters the key and rebuilds the quads, whose uvs would otherwise point into an
  // outdated atlas.
  return font ? font->AtlasGeneration() ^ (static_cast<uint64_t>(font->InstanceId()) << 40) : 0;
}

Texture* Text::MainTexture() const {
  Font* font = GetFont();
  return font ? font->AtlasTexture() : nullptr;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  Font* font = GetFont();
  if (font == nullptr) return;
  TextLayoutResult layout = Layout();
  Color32 c(GetColor());
  // Read after Layout(), so if laying out changes the atlas size, the uvs use the new one. In an
  // atlas of 512, a glyph at x = 128 gets u = 0.25.
  const float inv = 1.0f / static_cast<float>(font->AtlasSize());
  for (const GlyphQuad& q : layout.quads) {
    Rect p = q.position;
    Rect a(q.atlas.x * inv, q.atlas.y * inv, q.atlas.width * inv, q.atlas.height * inv);
    UiVertex quad[4] = {MakeVertex(p.x, p.y, c, {a.x, a.y}),
                        MakeVertex(p.x, p.YMax(), c, {a.x, a.YMax()}),
                        MakeVertex(p.XMax(), p.YMax(), c, {a.XMax(), a.YMax()}),
                        MakeVertex(p.XMax(), p.y, c, {a.XMax(), a.y})};
    vh.AddQuad(quad);
  }
}

}  // namespace platform
