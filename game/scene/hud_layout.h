// Lays the HUD out for the screen it is on, every frame after the game code ran, so a resize or a
// rotation is honoured by the next drawn frame:
//   - the canvas scale: the safe area's shorter side holds 1080 units (the longer side at least
//     1440, so near-square screens shrink the HUD rather than crowd it);
//   - the colour panel: a row at the bottom on portrait screens, a column docked at the left on
//     wide ones (beside the face, never over the worked brow on the right), scaled down to fit
//     the room it has;
//   - the result popup's body scaled down to fit the safe area, whatever its content;
//   - every text fitted to its card: shrunk towards a floor size, and where the card may grow,
//     wrapped onto more lines with the card grown downward from its top;
//   - each next button's label and arrow centred as one group, never overlapping;
// and it publishes the screen rectangle that the HUD leaves free for the camera (FreeArea).
//
// Everything is measured from the rectangles of the parts, not from fixed art sizes, so parts
// that change size (a longer text, a popup with more content) are honoured.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/rect.h"
#include "platform/math/rotation.h"
#include "platform/scene/behaviour.h"

namespace platform {
class Canvas;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class HudLayout : public platform::Behaviour {
 public:
  // HUD units on the safe area's shorter side, and the fewest on its longer side.
  static constexpr float kShortSideUnits = 1080.0f;
  static constexpr float kLongSideUnits = 1440.0f;
  // Room kept between panels and the safe area's edges, units.
  static constexpr float kEdgeMargin = 24.0f;

  // A text and the card it must stay inside.
  struct FittedText {
    platform::Handle<platform::Text> text;
    // The rect that grows when the text wraps; null: the text's own rect is the card.
    platform::Handle<platform::RectTransform> card;
    int fontSize = 44;
    int floorSize = 30;
    // Whether the card may grow to hold more lines (its top stays put).
    bool grow = false;

    // Kept by the layout: the card as built, and what the last fit was made for.
    float baseCardHeight = -1.0f;
    float cardTop = 0.0f;
    float textInset = 0.0f;
    std::string fittedText;
    float fittedWidth = -1.0f;
    float fittedScale = -1.0f;
  };
  // A next button: the label's text and the arrow beside it, laid out as one centred group.
  struct NextButton {
    platform::Handle<platform::RectTransform> button;
    platform::Handle<platform::Text> label;
    platform::Handle<platform::RectTransform> arrow;
    int fontSize = 44;
    int floorSize = 28;
  };

  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }

  // What the layout places, set by the HUD's builder.
  struct Parts {
    platform::Handle<platform::Canvas> canvas;
    // The safe-area panel everything else sits in.
    platform::Handle<platform::RectTransform> safeArea;
    // The colour panel, its entries (a swatch with its name each) and the edge it hangs from.
    platform::Handle<platform::RectTransform> colorPanel;
    std::vector<platform::Handle<platform::RectTransform>> colorEntries;
    // The local y at which the colour panel shows; the microblading step slides it elsewhere to
    // hide it, and the layout then leaves its height alone.
    float colorPanelShownY = 300.0f;
    // The popup body scaled to fit the safe area.
    platform::Handle<platform::RectTransform> popupBody;
    std::vector<FittedText> texts;
    std::vector<NextButton> nextButtons;
    // Parts that cover the picture while they show: the free area keeps clear of them.
    std::vector<platform::Handle<platform::RectTransform>> blockers;
  };
  Parts parts;

  // Lays everything out now for the current screen.
  void Relayout();

  // The part of the safe area (screen pixels, bottom-left origin) that no showing blocker covers,
  // as of the last layout.
  const platform::Rect& FreeArea() const { return freeArea_; }
  // The safe area in screen pixels, as of the last layout.
  const platform::Rect& SafeAreaPixels() const { return safePixels_; }
  // Whether the last layout was the wide one (colour panel docked at the side).
  bool Wide() const { return wide_; }

  // Screen rectangle of a UI rect (its world corners; the overlay canvas's world is pixels).
  static platform::Rect ScreenRect(const platform::RectTransform& rect);
  // The rectangle that `root` and all its active descendants cover, in `root`'s local units
  // (scales and positions of the descendants applied, rotations ignored).
  static platform::Rect ContentBounds(const platform::RectTransform& root);

 protected:
  void Start() override { Relayout(); }
  void LateUpdate() override { Relayout(); }

 private:
  void LayColorPanel(const platform::Rect& safeUnits);
  void FitPopup(const platform::Rect& safeUnits);
  void FitTexts();
  void LayNextButton(const NextButton& next);
  void FindFreeArea();

  platform::Rect freeArea_;
  platform::Rect safePixels_;
  bool wide_ = false;
  platform::Vector2 laidScreen_{-1.0f, -1.0f};
  platform::Rect laidSafe_;
  float laidScale_ = -1.0f;
  bool panelPlaced_ = false;
  // The colour entries shown in the last layout (kept to spare an allocation every frame).
  std::vector<platform::RectTransform*> shownEntries_;
  float panelPlacedY_ = 0.0f;
};

}  // namespace game
