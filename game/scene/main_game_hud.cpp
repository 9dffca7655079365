#include "game/scene/main_game_hud.h"

#include <string>

#include "game/ads/banner_background_controller.h"
#include "game/content/level_looks.h"
#include "game/data/localization_view_text.h"
#include "game/flow/game_step.h"
#include "game/flow/point_view.h"
#include "game/scene/ad_breaks.h"
#include "game/scene/gallery_panel.h"
#include "game/scene/hud_layout.h"
#include "game/scene/hud_widgets.h"
#include "game/scene/level_title_view.h"
#include "game/scene/reward_offer.h"
#include "game/scene/settings_panel.h"
#include "game/steps/common_step_view.h"
#include "game/steps/popup_anim.h"
#include "game/steps/popup_on_enable.h"
#include "game/ui/common_button.h"
#include "game/ui/common_select_button.h"
#include "game/ui/row_layout.h"
#include "game/ui/safe_area_fitter.h"
#include "game/ui/ui_manager.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using hud::Rect;
using hud::Stretch;

using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector2;

// Space between a card's edge and its text, units.
constexpr float kCardPadding = 28.0f;
const Color kInk(0.33f, 0.16f, 0.27f, 1.0f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// The cards behind texts and points: opaque enough that dark hair behind them does not show.
const Color kCard(1.0f, 0.97f, 0.98f, 1.0f);
constexpr const char* kTapSound = "sounds/tap";

platform::Handle<platform::Sprite> LoadSprite(const std::string& name) {
  return platform::Resources::Load<platform::Sprite>("sprites/" + name);
}

// A canvas scaled from the 1080 x 1920 reference by the screen's width (the banner strip's; the
// HUD's own canvas is scaled by its layout).
GameObject* MakeCanvas(const std::string& name) {
  constexpr Vector2 kReference(1080.0f, 1920.0f);
  GameObject* go = GameObject::CreateUI(name);
  auto* canvas = go->AddComponent<platform::Canvas>();
  canvas->SetRenderMode(platform::CanvasRenderMode::ScreenSpaceOverlay);
  canvas->SetScaleMode(platform::CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution(kReference);
  canvas->SetMatchWidthOrHeight(0.0f);
  return go;
}

// A zero-height strip along the top or bottom edge of its parent, its pivot on that edge, so
// its children's local positions count from the edge.
GameObject* Edge(const std::string& name, Transform* parent, float edgeY) {
  GameObject* go = GameObject::CreateUI(name, parent);
  platform::RectTransform* rect = platform::GetRectTransform(go);
  rect->SetAnchorMin({0.0f, edgeY});
  rect->SetAnchorMax({1.0f, edgeY});
  rect->SetPivot({0.5f, edgeY});
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  return go;
}

platform::Image* AddImage(GameObject* go, const std::string& sprite, Color color = kWhite) {
  auto* image = go->AddComponent<platform::Image>();
  // Without a sprite the image is a plain rectangle of its colour.
  if (!sprite.empty()) image->SetSprite(LoadSprite(sprite));
  image->SetColor(color);
  return image;
}

platform::Text* AddText(GameObject* go, int fontSize, Color color,
                        platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter) {
  auto* text = go->AddComponent<platform::Text>();
  text->SetFontSize(fontSize);
  text->SetColor(color);
  text->SetAlignment(alignment);
  text->SetRaycastTarget(false);
  return text;
}

platform::Text* AddLocalizedText(GameObject* go, const std::string& key, int fontSize,
                                 Color color) {
  platform::Text* text = AddText(go, fontSize, color);
  go->AddComponent<Localization_View_Text>(key);
  return text;
}

// A text the layout keeps inside its card: shrunk from `size` towards `floor`, and with a
// `growingCard`, wrapped onto more lines in that card grown to hold them.
HudLayout::FittedText Fitted(platform::Text* text, int size, int floor,
                             platform::RectTransform* growingCard = nullptr) {
  HudLayout::FittedText fitted;
  fitted.text = text;
  fitted.card = growingCard;
  fitted.fontSize = size;
  fitted.floorSize = floor;
  fitted.grow = growingCard != nullptr;
  return fitted;
}

template <class Button>
Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, const std::string& sprite, Color color = kWhite) {
  GameObject* go = Rect(name, parent, anchor, position, size);
  AddImage(go, sprite, color);
  auto* button = go->AddComponent<Button>();
  button->m_commonSound = kTapSound;
  return button;
}

// A next button: its label and the arrow beside it, which the layout centres as one group.
CommonButton* MakeNextButton(const std::string& name, Transform* parent, Vector2 anchor,
                             Vector2 position, HudLayout::NextButton& layout) {
  auto* button =
      MakeButton<CommonButton>(name, parent, anchor, position, {320.0f, 140.0f}, "next_button");
  GameObject* label =
      Rect("Label", button->GetTransform(), {0.5f, 0.5f}, {-30.0f, 0.0f}, {200.0f, 140.0f});
  layout.label = AddLocalizedText(label, "button_next", 44, kWhite);
  GameObject* arrow =
      Rect("Arrow", button->GetTransform(), {0.5f, 0.5f}, {80.0f, 0.0f}, {44.0f, 56.0f});
  AddImage(arrow, "next_arrow")->SetRaycastTarget(false);
  layout.button = platform::GetRectTransform(button->GetGameObject());
  layout.arrow = platform::GetRectTransform(arrow);
  return button;
}

void BuildTop(Transform* safeArea, HudParts& parts, HudLayout::Parts& layout) {
  Transform* top = Edge("Top", safeArea, 1.0f)->GetTransform();
  // A card behind the level text and the points keeps them legible over any hair colour.
  GameObject* card = Rect("LevelCard", top, {0.5f, 0.5f}, {0.0f, -130.0f}, {520.0f, 200.0f});
  AddImage(card, "panel", kCard)->SetRaycastTarget(false);
  layout.blockers.emplace_back(platform::GetRectTransform(card));
  GameObject* level = Rect("LevelText", top, {0.5f, 0.5f}, {0.0f, -90.0f}, {480.0f, 110.0f});
  parts.levelText = AddText(level, 72, kInk);
  layout.texts.push_back(Fitted(parts.levelText.Get(), 72, 48));
  level->AddComponent<LevelTitleView>();

  GameObject* progress = Rect("Progress", top, {0.5f, 0.5f}, {0.0f, -185.0f}, {600.0f, 56.0f});
  progress->AddComponent<RowLayout>()->Spacing = 72.0f;
  parts.progressRoot = progress->GetTransform();

  GameObject* frame = Rect("TargetFrame", top, {0.0f, 0.5f}, {150.0f, -150.0f}, {220.0f, 220.0f});
  AddImage(frame, "target_frame");
  layout.blockers.emplace_back(platform::GetRectTransform(frame));
  GameObject* target =
      Rect("TargetImage", frame->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {192.0f, 192.0f});
  parts.targetImage = AddImage(target, "panel");

  // One hint per step, shown while its step runs.
  struct Hint {
    GameStep step;
    const char* key;
  };
  const Hint hints[] = {{GameStep::GuideLine, "step_guideline_hint"},
                        {GameStep::Culling, "step_culling_hint"},
                        {GameStep::Microblading, "step_microblading_hint"},
                        {GameStep::Cream, "step_cream_hint"}};
  GameObject* hintViews = GameObject::CreateUI("StepHints", top);
  for (const Hint& hint : hints) {
    GameObject* text = Rect(std::string("Hint ") + ToText(hint.step), top, {0.5f, 0.5f},
                            {0.0f, -285.0f}, {960.0f, 84.0f});
    AddImage(text, "panel", kCard)->SetRaycastTarget(false);
    GameObject* words = Stretch("Text", text->GetTransform());
    platform::RectTransform* wordsRect = platform::GetRectTransform(words);
    wordsRect->SetOffsetMin({kCardPadding, kCardPadding * 0.4f});
    wordsRect->SetOffsetMax({-kCardPadding, -kCardPadding * 0.4f});
    layout.texts.push_back(Fitted(AddLocalizedText(words, hint.key, 44, kInk), 44, 34,
                                  platform::GetRectTransform(text)));
    layout.blockers.emplace_back(platform::GetRectTransform(text));
    if (hint.step == GameStep::Cream) parts.creamHint = words;
    text->SetActive(false);
    auto* view = GameObject::CreateUI(ToText(hint.step), hintViews->GetTransform())
                     ->AddComponent<CommonStepView>();
    view->Step = hint.step;
    view->HandleObjects.emplace_back(text);
  }
}

void BuildBottom(Transform* safeArea, HudParts& parts, HudLayout::Parts& layout) {
  Transform* bottom = Edge("Bottom", safeArea, 0.0f)->GetTransform();
  GameObject* panel =
      Rect("ColorPanel", bottom, {0.5f, 0.5f}, {0.0f, layout.colorPanelShownY}, {1010.0f, 290.0f});
  AddImage(panel, "panel", Color(1.0f, 1.0f, 1.0f, 0.92f));
  const auto& pigments = content::Pigments();
  // One entry per pigment, a swatch over its name; the layout puts the shown entries in a row or
  // a column. The shimmer pigment's entry is last and hidden: only a rewarded level shows it.
  for (int index = 1; index <= content::kShimmerPigmentIndex; ++index) {
    GameObject* entry = Rect("Entry " + std::to_string(index), panel->GetTransform(), {0.5f, 0.5f},
                             {0.0f, 0.0f}, {185.0f, 220.0f});
    layout.colorEntries.emplace_back(platform::GetRectTransform(entry));
    auto* swatch = MakeButton<CommonSelectButton>(
        "Pigment " + std::to_string(index), entry->GetTransform(), {0.5f, 0.5f}, {0.0f, 32.0f},
        {150.0f, 150.0f}, "pigment_" + std::to_string(index));
    swatch->m_type = ItemType::Knife;
    swatch->m_Index = index;
    GameObject* name =
        Rect("Name", entry->GetTransform(), {0.5f, 0.5f}, {0.0f, -83.0f}, {185.0f, 50.0f});
    platform::Text* text = AddText(name, 32, kInk);
    text->SetText(index <= content::kPigmentCount ? pigments[static_cast<size_t>(index - 1)].name
                                                  : content::ShimmerPigment().name);
    layout.texts.push_back(Fitted(text, 32, 24));
    name->AddComponent<Localization_View_Text>("pigment_" + std::to_string(index));
    if (index == content::kShimmerPigmentIndex) {
      entry->SetActive(false);
      parts.shimmerEntry = entry;
    }
  }
  panel->SetActive(false);
  parts.colorPanel = panel;
  layout.colorPanel = platform::GetRectTransform(panel);
  layout.blockers.emplace_back(layout.colorPanel);

  HudLayout::NextButton next;
  CommonButton* button =
      MakeNextButton("MicrobladingNext", bottom, {1.0f, 0.5f}, {-200.0f, 230.0f}, next);
  layout.nextButtons.push_back(next);
  layout.blockers.emplace_back(next.button);
  button->GetGameObject()->SetActive(false);
  parts.bladeNextButton = button;
}

// The result popup's content, which the layout scales ("UIRoot/Body").
Transform* PopupBody(GameObject& popup) {
  Transform* body = popup.GetTransform()->Find("UIRoot/Body");
  return body != nullptr ? body : popup.GetTransform()->Find("UIRoot");
}

void BuildPopup(Transform* canvas, HudParts& parts, HudLayout::Parts& layout) {
  GameObject* popup = Stretch("ResultPopup", canvas);
  GameObject* shade = Stretch("UnAnimRoot", popup->GetTransform());
  shade->AddComponent<platform::CanvasGroup>();
  AddImage(shade, "", Color(0.25f, 0.12f, 0.2f, 0.55f));
  // The popup's animation scales "UIRoot"; the layout scales the body inside it to the screen.
  GameObject* root =
      Rect("UIRoot", popup->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  root->AddComponent<platform::CanvasGroup>();
  GameObject* body =
      Rect("Body", root->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1160.0f});
  AddImage(body, "panel");
  layout.popupBody = platform::GetRectTransform(body);
  GameObject* title =
      Rect("Title", body->GetTransform(), {0.5f, 0.5f}, {0.0f, 470.0f}, {900.0f, 100.0f});
  layout.texts.push_back(Fitted(AddLocalizedText(title, "final_title_happy", 64, kInk), 64, 44));

  auto photo = [&](const char* name, const char* key, float x) {
    GameObject* frame =
        Rect(name, body->GetTransform(), {0.5f, 0.5f}, {x, 60.0f}, {430.0f, 559.0f});
    AddImage(frame, "photo_frame");
    GameObject* shot =
        Rect("Photo", frame->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {372.0f, 484.0f});
    auto* image = shot->AddComponent<platform::RawImage>();
    image->SetRaycastTarget(false);
    GameObject* label =
        Rect("Label", frame->GetTransform(), {0.5f, 0.5f}, {0.0f, -330.0f}, {400.0f, 70.0f});
    layout.texts.push_back(Fitted(AddLocalizedText(label, key, 46, kInk), 46, 32));
    return image;
  };
  parts.beforeImage = photo("BeforeFrame", "final_before", -235.0f);
  parts.afterImage = photo("AfterFrame", "final_after", 235.0f);
  HudLayout::NextButton next;
  parts.resultNextButton =
      MakeNextButton("ResultNext", body->GetTransform(), {0.5f, 0.5f}, {0.0f, -460.0f}, next);
  layout.nextButtons.push_back(next);
  popup->AddComponent<PopupAnim>();
  popup->AddComponent<PopupOnEnable>();
  popup->SetActive(false);
  parts.resultPopup = popup;
}

void BuildHoldRing(Transform* canvas) {
  GameObject* ring = Rect("HoldRing", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {170.0f, 170.0f});
  platform::Image* fill = AddImage(ring, "hold_ring", Color(1.0f, 0.42f, 0.62f, 0.95f));
  fill->SetType(platform::ImageType::Filled);
  fill->SetFillMethod(platform::FillMethod::Radial360);
  fill->SetFillOrigin(static_cast<int>(platform::Origin360::Top));
  fill->SetFillAmount(0.0f);
  fill->SetRaycastTarget(false);
  ring->SetActive(false);
  auto* ui = GameObject::CreateUI("StepUI", canvas)->AddComponent<UIManager>();
  ui->ProgressRoot = ring->GetTransform();
  ui->ToolProgress = fill;
}

// The strip behind the ad banner has a root canvas of its own, drawn below the HUD: its
// controller keeps it across scene loads, and only a root object survives one (a strip under the
// HUD's canvas would be moved out of every canvas and never drawn again).
void BuildBanner(HudLayout::Parts& layout) {
  GameObject* canvas = MakeCanvas("BannerCanvas");
  // The ad service reports the banner's height in screen pixels, so the strip's canvas counts in
  // pixels too.
  auto* stripCanvas = canvas->GetComponent<platform::Canvas>();
  stripCanvas->SetScaleMode(platform::CanvasScaleMode::ConstantPixelSize);
  stripCanvas->SetConstantScaleFactor(1.0f);
  stripCanvas->SetSortingOrder(-1);
  GameObject* strip = Edge("BannerBackground", canvas->GetTransform(), 0.0f);
  GameObject* image = Stretch("Strip", strip->GetTransform());
  AddImage(image, "banner")->SetRaycastTarget(false);
  image->SetActive(false);
  layout.blockers.emplace_back(platform::GetRectTransform(image));
  auto* banner = canvas->AddComponent<BannerBackgroundController>();
  banner->backgroundImage = image;
  banner->backgroundRect = platform::GetRectTransform(strip);
}

}  // namespace

HudParts BuildHud() {
  HudParts parts;
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  auto* canvas = canvasObject->AddComponent<platform::Canvas>();
  canvas->SetRenderMode(platform::CanvasRenderMode::ScreenSpaceOverlay);
  // The layout sets the scale for the screen it is on (the safe area's shorter side).
  canvas->SetScaleMode(platform::CanvasScaleMode::ConstantPixelSize);
  Transform* root = canvasObject->GetTransform();
  HudLayout::Parts layout;
  layout.canvas = canvas;

  GameObject* safeArea = Stretch("SafeArea", root);
  safeArea->AddComponent<Veltworks::SafeAreaFitter>(
      Veltworks::SafeAreaFitter::RefreshMode::OnUpdateContinuously,
      Veltworks::SafeAreaFitter::FIT_MODE_ALL);
  layout.safeArea = platform::GetRectTransform(safeArea);
  BuildTop(safeArea->GetTransform(), parts, layout);
  BuildBottom(safeArea->GetTransform(), parts, layout);
  BuildBanner(layout);
  BuildHoldRing(root);
  BuildPopup(root, parts, layout);
  // The gallery opens from the result popup and covers it.
  parts.gallery = BuildGallery(PopupBody(*parts.resultPopup), root);
  // The rewarded video's offer under the popup's card; its video covers the popup.
  parts.rewardOffer = BuildRewardOffer(parts.resultPopup.Get(), PopupBody(*parts.resultPopup), root,
                                       parts.shimmerEntry.Get(), layout);
  // An interstitial covers the popup and the gallery.
  parts.adBreaks = BuildAdBreaks(root, safeArea->GetTransform()->Find("Bottom"));
  // The settings go over everything else, the popup and the gallery included.
  parts.settings = BuildSettings(safeArea->GetTransform()->Find("Top"), root);

  // The progress point template: copies are made under the progress row, so the template waits
  // active under a hidden holder.
  GameObject* holder = GameObject::CreateUI("Templates", root);
  holder->SetActive(false);
  GameObject* point =
      Rect("Point", holder->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {48.0f, 48.0f});
  auto* view = point->AddComponent<PointView>();
  view->content = AddImage(point, "progress_off");
  for (const char* sprite : {"progress_off", "progress_now", "progress_on"}) {
    view->stateSprites.emplace_back(LoadSprite(sprite));
  }
  parts.pointTemplate = point;

  // Created last, so it lays out after every other part of the HUD has run its frame.
  auto* laidOut = GameObject::Create("HudLayout")->AddComponent<HudLayout>();
  laidOut->parts = std::move(layout);
  laidOut->Relayout();
  parts.layout = laidOut;
  return parts;
}

}  // namespace game
