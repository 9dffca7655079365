#include "game/scene/main_game_hud.h"

#include <string>

#include "game/ads/banner_background_controller.h"
#include "game/content/level_looks.h"
#include "game/data/localization_view_text.h"
#include "game/flow/game_step.h"
#include "game/flow/point_view.h"
#include "game/scene/ad_breaks.h"
#include "game/scene/gallery_panel.h"
#include "game/scene/level_title_view.h"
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

using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::Vector2;

constexpr Vector2 kReference{1080.0f, 1920.0f};
const Color kInk(0.33f, 0.16f, 0.27f, 1.0f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kCard(1.0f, 0.97f, 0.98f, 0.78f);
constexpr const char* kTapSound = "sounds/tap";

platform::Handle<platform::Sprite> LoadSprite(const std::string& name) {
  return platform::Resources::Load<platform::Sprite>("sprites/" + name);
}

// A root overlay canvas scaled from the reference resolution by the screen's width.
GameObject* MakeCanvas(const std::string& name) {
  GameObject* go = GameObject::CreateUI(name);
  auto* canvas = go->AddComponent<platform::Canvas>();
  canvas->SetRenderMode(platform::CanvasRenderMode::ScreenSpaceOverlay);
  canvas->SetScaleMode(platform::CanvasScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution(kReference);
  canvas->SetMatchWidthOrHeight(0.0f);
  return go;
}

// A rect under `parent` anchored at `anchor` (normalised in the parent), centred there plus
// `position`, `size` reference pixels.
GameObject* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                 Vector2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  platform::RectTransform* rect = platform::GetRectTransform(go);
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return go;
}

// A rect filling its parent.
GameObject* Stretch(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::CreateUI(name, parent);
  platform::RectTransform* rect = platform::GetRectTransform(go);
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetOffsetMin({0.0f, 0.0f});
  rect->SetOffsetMax({0.0f, 0.0f});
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

template <class Button>
Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, const std::string& sprite, Color color = kWhite) {
  GameObject* go = Rect(name, parent, anchor, position, size);
  AddImage(go, sprite, color);
  auto* button = go->AddComponent<Button>();
  button->m_commonSound = kTapSound;
  return button;
}

CommonButton* MakeNextButton(const std::string& name, Transform* parent, Vector2 anchor,
                             Vector2 position) {
  auto* button =
      MakeButton<CommonButton>(name, parent, anchor, position, {320.0f, 140.0f}, "next_button");
  GameObject* label = Stretch("Label", button->GetTransform());
  platform::RectTransform* rect = platform::GetRectTransform(label);
  // The label sits left of the sprite's chevron.
  rect->SetOffsetMin({24.0f, 0.0f});
  rect->SetOffsetMax({-120.0f, 0.0f});
  AddLocalizedText(label, "button_next", 44, kWhite);
  return button;
}

void BuildTop(Transform* safeArea, HudParts& parts) {
  Transform* top = Edge("Top", safeArea, 1.0f)->GetTransform();
  // A soft card behind the level text and the points keeps them legible over any hair colour.
  GameObject* card = Rect("LevelCard", top, {0.5f, 0.5f}, {0.0f, -130.0f}, {520.0f, 200.0f});
  AddImage(card, "panel", kCard)->SetRaycastTarget(false);
  GameObject* level = Rect("LevelText", top, {0.5f, 0.5f}, {0.0f, -90.0f}, {640.0f, 110.0f});
  parts.levelText = AddText(level, 72, kInk);
  level->AddComponent<LevelTitleView>();

  GameObject* progress = Rect("Progress", top, {0.5f, 0.5f}, {0.0f, -185.0f}, {600.0f, 56.0f});
  progress->AddComponent<RowLayout>()->Spacing = 72.0f;
  parts.progressRoot = progress->GetTransform();

  GameObject* frame = Rect("TargetFrame", top, {0.0f, 0.5f}, {150.0f, -150.0f}, {220.0f, 220.0f});
  AddImage(frame, "target_frame");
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
    AddLocalizedText(words, hint.key, 44, kInk);
    if (hint.step == GameStep::Cream) parts.creamHint = words;
    text->SetActive(false);
    auto* view = GameObject::CreateUI(ToText(hint.step), hintViews->GetTransform())
                     ->AddComponent<CommonStepView>();
    view->Step = hint.step;
    view->HandleObjects.emplace_back(text);
  }
}

void BuildBottom(Transform* safeArea, HudParts& parts) {
  Transform* bottom = Edge("Bottom", safeArea, 0.0f)->GetTransform();
  GameObject* panel = Rect("ColorPanel", bottom, {0.5f, 0.5f}, {0.0f, 300.0f}, {1010.0f, 290.0f});
  AddImage(panel, "panel", Color(1.0f, 1.0f, 1.0f, 0.92f));
  const auto& pigments = content::Pigments();
  for (int index = 1; index <= content::kPigmentCount; ++index) {
    const float x = -380.0f + 190.0f * static_cast<float>(index - 1);
    auto* swatch = MakeButton<CommonSelectButton>(
        "Pigment " + std::to_string(index), panel->GetTransform(), {0.5f, 0.5f}, {x, 30.0f},
        {150.0f, 150.0f}, "pigment_" + std::to_string(index));
    swatch->m_type = ItemType::Knife;
    swatch->m_Index = index;
    GameObject* name =
        Rect("Name", panel->GetTransform(), {0.5f, 0.5f}, {x, -85.0f}, {185.0f, 50.0f});
    AddText(name, 32, kInk)->SetText(pigments[static_cast<size_t>(index - 1)].name);
    name->AddComponent<Localization_View_Text>("pigment_" + std::to_string(index));
  }
  panel->SetActive(false);
  parts.colorPanel = panel;

  CommonButton* next = MakeNextButton("MicrobladingNext", bottom, {1.0f, 0.5f}, {-200.0f, 230.0f});
  next->GetGameObject()->SetActive(false);
  parts.bladeNextButton = next;
}

void BuildPopup(Transform* canvas, HudParts& parts) {
  GameObject* popup = Stretch("ResultPopup", canvas);
  GameObject* shade = Stretch("UnAnimRoot", popup->GetTransform());
  shade->AddComponent<platform::CanvasGroup>();
  AddImage(shade, "", Color(0.25f, 0.12f, 0.2f, 0.55f));
  GameObject* body =
      Rect("UIRoot", popup->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1160.0f});
  body->AddComponent<platform::CanvasGroup>();
  AddImage(body, "panel");
  GameObject* title =
      Rect("Title", body->GetTransform(), {0.5f, 0.5f}, {0.0f, 470.0f}, {900.0f, 100.0f});
  AddLocalizedText(title, "final_title_happy", 64, kInk);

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
    AddLocalizedText(label, key, 46, kInk);
    return image;
  };
  parts.beforeImage = photo("BeforeFrame", "final_before", -235.0f);
  parts.afterImage = photo("AfterFrame", "final_after", 235.0f);
  parts.resultNextButton =
      MakeNextButton("ResultNext", body->GetTransform(), {0.5f, 0.5f}, {0.0f, -460.0f});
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
void BuildBanner() {
  GameObject* canvas = MakeCanvas("BannerCanvas");
  canvas->GetComponent<platform::Canvas>()->SetSortingOrder(-1);
  GameObject* strip = Edge("BannerBackground", canvas->GetTransform(), 0.0f);
  GameObject* image = Stretch("Strip", strip->GetTransform());
  AddImage(image, "banner")->SetRaycastTarget(false);
  image->SetActive(false);
  auto* banner = canvas->AddComponent<BannerBackgroundController>();
  banner->backgroundImage = image;
  banner->backgroundRect = platform::GetRectTransform(strip);
}

}  // namespace

HudParts BuildHud() {
  HudParts parts;
  GameObject* canvasObject = MakeCanvas("Canvas");
  Transform* root = canvasObject->GetTransform();

  GameObject* safeArea = Stretch("SafeArea", root);
  safeArea->AddComponent<Veltworks::SafeAreaFitter>(
      Veltworks::SafeAreaFitter::RefreshMode::OnUpdateContinuously,
      Veltworks::SafeAreaFitter::FIT_MODE_ALL);
  BuildTop(safeArea->GetTransform(), parts);
  BuildBottom(safeArea->GetTransform(), parts);
  BuildBanner();
  BuildHoldRing(root);
  BuildPopup(root, parts);
  // The gallery opens from the result popup and covers it.
  parts.gallery = BuildGallery(parts.resultPopup->GetTransform()->Find("UIRoot"), root);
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
  return parts;
}

}  // namespace game
