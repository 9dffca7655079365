#include "game/scene/hud_layout.h"

#include <algorithm>
#include <cmath>

#include "game/ui/screen_fit.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace game {
namespace {

using platform::Rect;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

// Colour panel entries: centre-to-centre steps along a row and down a column, and the panel's
// padding around them.
constexpr float kRowStep = 190.0f;
constexpr float kColumnStep = 225.0f;
constexpr float kPanelPadding = 50.0f;
// The panel hides by sliding its local y to this (the microblading step's number); whatever the
// layout, a hidden panel must then lie wholly below the safe area's bottom edge.
constexpr float kPanelHiddenY = -400.0f;
// Next buttons: padding at the sides and the gap between the label and the arrow, units.
constexpr float kButtonPadding = 26.0f;
constexpr float kArrowGap = 30.0f;
constexpr int kFontStep = 2;

bool Shown(const platform::GameObject* object) {
  return object != nullptr && object->ActiveInHierarchy();
}

void SetSizeIfChanged(RectTransform& rect, Vector2 size) {
  if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
}
void SetPositionIfChanged(RectTransform& rect, Vector2 position) {
  if (rect.AnchoredPosition() != position) rect.SetAnchoredPosition(position);
}
void SetScaleIfChanged(platform::Transform& transform, float scale) {
  const Vector3 wanted(scale, scale, 1.0f);
  if (transform.LocalScale() != wanted) transform.SetLocalScale(wanted);
}
void SetFontIfChanged(platform::Text& text, int size) {
  if (text.FontSize() != size) text.SetFontSize(size);
}

// The largest font size from `size` down to `floor` at which the text fits one line of `width`.
int ShrinkToWidth(platform::Text& text, int size, int floor, float width) {
  for (; size > floor; size -= kFontStep) {
    SetFontIfChanged(text, size);
    if (text.PreferredWidth() <= width) return size;
  }
  SetFontIfChanged(text, floor);
  return floor;
}

void AddBounds(const platform::Transform& node, Vector2 offset, Vector2 scale, Rect& bounds) {
  for (const platform::Transform* child : node.Children()) {
    if (!child->GetGameObject()->ActiveSelf()) continue;
    const Vector3 local = child->LocalPosition();
    const Vector3 childScale = child->LocalScale();
    const Vector2 childOffset = offset + scale * Vector2(local.x, local.y);
    const Vector2 s = scale * Vector2(childScale.x, childScale.y);
    if (const auto* rect = dynamic_cast<const RectTransform*>(child)) {
      const Rect r = rect->GetRect();
      const Vector2 a = childOffset + s * Vector2(r.x, r.y);
      const Vector2 b = childOffset + s * Vector2(r.XMax(), r.YMax());
      bounds = ScreenFit::Union(bounds, Rect(std::min(a.x, b.x), std::min(a.y, b.y),
                                             std::abs(b.x - a.x), std::abs(b.y - a.y)));
    }
    AddBounds(*child, childOffset, s, bounds);
  }
}

}  // namespace

Rect HudLayout::ScreenRect(const RectTransform& rect) {
  Vector3 corners[4];
  rect.GetWorldCorners(corners);
  float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[0].x, y1 = corners[0].y;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect HudLayout::ContentBounds(const RectTransform& root) {
  Rect bounds = root.GetRect();
  AddBounds(root, Vector2(0.0f), Vector2(1.0f), bounds);
  return bounds;
}

void HudLayout::Relayout() {
  platform::Canvas* canvasComponent = parts.canvas.Get();
  if (canvasComponent == nullptr) return;
  const Rect screen(0.0f, 0.0f, static_cast<float>(platform::Screen::Width()),
                    static_cast<float>(platform::Screen::Height()));
  Rect safe = ScreenFit::Intersect(platform::Screen::SafeArea(), screen);
  if (safe.width <= 0.0f || safe.height <= 0.0f) safe = screen;
  safePixels_ = safe;
  wide_ = safe.width >= safe.height;
  const float scale = ScreenFit::HudScale(safe, kShortSideUnits, kLongSideUnits);
  if (canvasComponent->ScaleMode() != platform::CanvasScaleMode::ConstantPixelSize) {
    canvasComponent->SetScaleMode(platform::CanvasScaleMode::ConstantPixelSize);
  }
  if (canvasComponent->ScaleFactor() != scale) canvasComponent->SetConstantScaleFactor(scale);
  // A new screen or scale resizes the canvas: lay it out first so that the rects below are
  // measured on it, and again after the changes. Otherwise every setter has laid out what it
  // changed already.
  const bool resized = screen.width != laidScreen_.x || screen.height != laidScreen_.y ||
                       !(safe == laidSafe_) || scale != laidScale_;
  laidScreen_ = platform::Vector2(screen.width, screen.height);
  laidSafe_ = safe;
  laidScale_ = scale;
  if (resized) platform::UiSystem::LayoutAll();

  const Rect safeUnits(safe.x / scale, safe.y / scale, safe.width / scale, safe.height / scale);
  FitTexts();
  for (const NextButton& next : parts.nextButtons) LayNextButton(next);
  LayColorPanel(safeUnits);
  FitPopup(safeUnits);
  if (resized) platform::UiSystem::LayoutAll();
  FindFreeArea();
}

void HudLayout::FitTexts() {
  for (FittedText& fitted : parts.texts) {
    platform::Text* text = fitted.text.Get();
    if (text == nullptr) continue;
    RectTransform* own = text->GetRectTransform();
    RectTransform* card = fitted.card ? fitted.card.Get() : own;
    if (own == nullptr || card == nullptr) continue;
    if (fitted.baseCardHeight < 0.0f) {
      fitted.baseCardHeight = card->SizeDelta().y;
      fitted.cardTop =
          card->AnchoredPosition().y + (1.0f - card->Pivot().y) * fitted.baseCardHeight;
      fitted.textInset = fitted.baseCardHeight - own->GetRect().height;
    }
    const float width = own->GetRect().width;
    const float pixels = text->GetCanvas() != nullptr ? text->GetCanvas()->ScaleFactor() : 1.0f;
    if (fitted.fittedText == text->GetText() && fitted.fittedWidth == width &&
        fitted.fittedScale == pixels) {
      continue;
    }
    fitted.fittedText = text->GetText();
    fitted.fittedWidth = width;
    fitted.fittedScale = pixels;

    // One line if it can be had by shrinking a little (a card that may grow) or down to the
    // floor (one that may not); else more lines in a grown card, shrunk only as far as needed.
    const int oneLineFloor =
        fitted.grow ? std::max(fitted.floorSize, (fitted.fontSize * 85) / 100) : fitted.floorSize;
    ShrinkToWidth(*text, fitted.fontSize, oneLineFloor, width);
    float cardHeight = fitted.baseCardHeight;
    if (text->PreferredWidth() > width) {
      if (fitted.grow) SetFontIfChanged(*text, fitted.fontSize);
      const float needed = text->PreferredHeight() + fitted.textInset;
      if (fitted.grow) cardHeight = std::max(fitted.baseCardHeight, std::ceil(needed));
    }
    SetSizeIfChanged(*card, Vector2(card->SizeDelta().x, cardHeight));
    const float centreY = fitted.cardTop - (1.0f - card->Pivot().y) * cardHeight;
    SetPositionIfChanged(*card, Vector2(card->AnchoredPosition().x, centreY));
  }
}

void HudLayout::LayNextButton(const NextButton& next) {
  RectTransform* button = next.button.Get();
  platform::Text* label = next.label.Get();
  RectTransform* arrow = next.arrow.Get();
  if (button == nullptr || label == nullptr || arrow == nullptr) return;
  RectTransform* labelRect = label->GetRectTransform();
  if (labelRect == nullptr) return;
  const Rect box = button->GetRect();
  const float arrowWidth = arrow->SizeDelta().x;
  const float room = box.width - 2.0f * kButtonPadding - kArrowGap - arrowWidth;
  ShrinkToWidth(*label, next.fontSize, next.floorSize, room);
  const float textWidth = std::min(room, std::ceil(label->PreferredWidth()));
  const float group = textWidth + kArrowGap + arrowWidth;
  SetSizeIfChanged(*labelRect, Vector2(textWidth, box.height));
  SetPositionIfChanged(*labelRect, Vector2(-0.5f * group + 0.5f * textWidth, 0.0f));
  SetPositionIfChanged(*arrow, Vector2(0.5f * group - 0.5f * arrowWidth, 0.0f));
}

void HudLayout::LayColorPanel(const Rect& safeUnits) {
  RectTransform* panel = parts.colorPanel.Get();
  if (panel == nullptr || parts.colorEntries.empty()) return;
  // Only the entries shown take a place (a level may offer an extra pigment).
  std::vector<RectTransform*>& shown = shownEntries_;
  shown.clear();
  for (const auto& entry : parts.colorEntries) {
    if (entry && entry->GetGameObject()->ActiveSelf()) shown.push_back(entry.Get());
  }
  if (shown.empty()) return;
  const auto count = static_cast<float>(shown.size());
  Vector2 size;
  for (size_t i = 0; i < shown.size(); ++i) {
    const float k = static_cast<float>(i) - 0.5f * (count - 1.0f);
    SetPositionIfChanged(*shown[i],
                         wide_ ? Vector2(0.0f, -k * kColumnStep) : Vector2(k * kRowStep, 0.0f));
  }
  const Vector2 entry = shown[0]->SizeDelta();
  size = wide_ ? Vector2(entry.x + kPanelPadding, count * kColumnStep + kPanelPadding)
               : Vector2(count * kRowStep + kPanelPadding, entry.y + kPanelPadding);
  SetSizeIfChanged(*panel, size);

  // The room: the safe area's width (a row) or the height under whatever shows above the
  // column at the left (a column), and never so tall that the hiding slide leaves it in view.
  float scale = 1.0f;
  Vector2 place;
  const float hiddenLimit = 2.0f * (-kPanelHiddenY - kEdgeMargin);
  if (!wide_) {
    scale = std::min(1.0f, (safeUnits.width - 2.0f * kEdgeMargin) / size.x);
    scale = std::min(scale, hiddenLimit / size.y);
    place = Vector2(0.0f, parts.colorPanelShownY);
  } else {
    const float pixels = parts.canvas ? parts.canvas->ScaleFactor() : 1.0f;
    // The column stands between what shows above it (the top cards) and below it (the banner's
    // strip).
    float top = safeUnits.height - kEdgeMargin;
    float floor = kEdgeMargin;
    const float columnRight = kEdgeMargin + size.x;
    for (const auto& blocker : parts.blockers) {
      if (!blocker || blocker.Get() == panel || !Shown(blocker->GetGameObject())) continue;
      const Rect r = ScreenRect(*blocker);
      const float left = (r.x - safePixels_.x) / pixels,
                  right = (r.XMax() - safePixels_.x) / pixels;
      const float bottom = (r.y - safePixels_.y) / pixels;
      const float blockerTop = (r.YMax() - safePixels_.y) / pixels;
      if (right <= kEdgeMargin || left >= columnRight) continue;
      if (bottom > 0.5f * safeUnits.height) top = std::min(top, bottom - kEdgeMargin);
      if (blockerTop > 0.0f && blockerTop < 0.5f * safeUnits.height)
        floor = std::max(floor, blockerTop + kEdgeMargin);
    }
    const float room = std::max(top - floor, 1.0f);
    scale = std::min({1.0f, room / size.y, hiddenLimit / size.y});
    place =
        Vector2(-0.5f * safeUnits.width + kEdgeMargin + 0.5f * size.x * scale, floor + 0.5f * room);
  }
  SetScaleIfChanged(*panel, scale);
  // The step slides the panel's height to hide it: once it has moved it, the layout leaves the
  // height to the step.
  const float y = panel->AnchoredPosition().y;
  const bool stepMovedIt = panelPlaced_ && std::abs(y - panelPlacedY_) > 1e-3f;
  SetPositionIfChanged(*panel, Vector2(place.x, stepMovedIt ? y : place.y));
  if (!stepMovedIt) {
    panelPlaced_ = true;
    panelPlacedY_ = place.y;
  }
}

void HudLayout::FitPopup(const Rect& safeUnits) {
  RectTransform* body = parts.popupBody.Get();
  if (body == nullptr) return;
  const Rect content = ContentBounds(*body);
  if (content.width <= 0.0f || content.height <= 0.0f) return;
  const float scale = std::min({1.0f, (safeUnits.width - 2.0f * kEdgeMargin) / content.width,
                                (safeUnits.height - 2.0f * kEdgeMargin) / content.height});
  SetScaleIfChanged(*body, std::max(scale, 0.05f));
  // Centre the content on the safe area (the popup itself spans the whole canvas).
  const float pixels = parts.canvas ? parts.canvas->ScaleFactor() : 1.0f;
  const Vector2 screenCentre(0.5f * static_cast<float>(platform::Screen::Width()) / pixels,
                             0.5f * static_cast<float>(platform::Screen::Height()) / pixels);
  const Vector2 safeCentre(safeUnits.x + 0.5f * safeUnits.width,
                           safeUnits.y + 0.5f * safeUnits.height);
  const Vector2 contentCentre(content.x + 0.5f * content.width, content.y + 0.5f * content.height);
  SetPositionIfChanged(*body, safeCentre - screenCentre - scale * contentCentre);
}

void HudLayout::FindFreeArea() {
  std::vector<Rect> covered;
  for (const auto& blocker : parts.blockers) {
    if (!blocker || !Shown(blocker->GetGameObject())) continue;
    covered.push_back(ScreenRect(*blocker));
  }
  freeArea_ = ScreenFit::FreeArea(safePixels_, covered);
}

}  // namespace game
