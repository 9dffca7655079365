// The HUD stays legible: every text fits its card in every language at the screen sizes the game
// supports (the smallest of each shape up to the largest phones), the next buttons' label and
// arrow never overlap and sit centred, and the progress points still ahead stand out from their
// card over every customer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/content/level_looks.h"
#include "game/data/language_id.h"
#include "game/data/localization_mgr.h"
#include "game/data/localization_view_text.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/point_view.h"
#include "game/scene/ad_breaks.h"
#include "game/scene/gallery_panel.h"
#include "game/scene/hud_layout.h"
#include "game/scene/main_game_scene.h"
#include "game/scene/reward_offer.h"
#include "game/scene/settings_panel.h"
#include "game/steps/cream_hint.h"
#include "game/ui/screen_fit.h"
#include "platform/app/app.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/graphics_device.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::Rect;

template <class T>
T* FindInScene() {
  platform::World* world = platform::World::Current();
  if (world == nullptr) return nullptr;
  for (const auto& object : world->Scene().Objects()) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

// WCAG relative luminance and contrast of 0..1 sRGB colours.
float Luminance(const platform::Color& c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(const platform::Color& a, const platform::Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
platform::Color Over(const platform::Color& top, float alpha, const platform::Color& below) {
  return platform::Color(top.r * alpha + below.r * (1 - alpha),
                         top.g * alpha + below.g * (1 - alpha),
                         top.b * alpha + below.b * (1 - alpha), 1.0f);
}

class HudLegibilityTest : public ::testing::Test {
 protected:
  HudLegibilityTest() {
    // The level's first photo is taken while the texts are checked: it needs a context.
    platform::GraphicsDevice::Start(platform::BackendKind::Offscreen, 540, 960);
    platform::App::SetDataRoot(folder.Path());
    platform::PlayerPrefs::Reopen();
    LevelManager::SetLevel(1);
    MainGameScene::Register(host.Engine().Scenes());
  }
  ~HudLegibilityTest() override {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  platform::testing::TempFolder folder;
  platform::LogCapture log;
  platform::HeadlessHost host{{.width = 540, .height = 960}};
  platform::AudioEngine audio{{.output = platform::AudioOutput::Silent}};
};

struct Language {
  LanguageId id;
  const char* name;
};
const Language kLanguages[] = {{LanguageId::English, "English"},
                               {LanguageId::French, "French"},
                               {LanguageId::German, "German"},
                               {LanguageId::Spanish, "Spanish"}};
struct ScreenSize {
  int width, height;
};
// The smallest screens of each shape, common phones and tablets either way up.
const ScreenSize kSizes[] = {{240, 240}, {240, 427}, {427, 240},   {250, 541},   {540, 960},
                             {960, 540}, {640, 480}, {1080, 2400}, {2436, 1125}, {1536, 2048}};

// Every text of the HUD, shown at once (every hint, the colour panel, both next buttons, the
// result popup), in every language and at every size: each one fits its own rect, which lies in
// its card; each next button's label and arrow are apart, inside the button and centred on it;
// and every element, the result popup's next button with it, lies on the screen.
TEST_F(HudLegibilityTest, EveryTextFitsItsCardInEveryLanguageAtEverySize) {
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  host.Step(1);
  HudLayout* hud = FindInScene<HudLayout>();
  ASSERT_NE(hud, nullptr);
  // Show everything that holds a text; the cream hint's own switch is set aside so that both its
  // texts can be shown.
  for (HudLayout::FittedText& fitted : hud->parts.texts) {
    for (platform::Transform* t = fitted.text->GetTransform(); t != nullptr; t = t->Parent()) {
      t->GetGameObject()->SetActive(true);
    }
    if (auto* hint = fitted.text->GetComponent<CreamHint>()) hint->SetEnabled(false);
  }
  for (const HudLayout::NextButton& next : hud->parts.nextButtons) {
    for (platform::Transform* t = next.button->GetTransform(); t != nullptr; t = t->Parent()) {
      t->GetGameObject()->SetActive(true);
    }
  }
  // The popup's show animation is over after 0.35 s.
  host.Step(30);

  int checked = 0;
  std::set<std::string> keys;
  auto check = [&](const std::string& where) {
    for (const HudLayout::FittedText& fitted : hud->parts.texts) {
      platform::Text* text = fitted.text.Get();
      const platform::RectTransform* own = text->GetRectTransform();
      const Rect rect = own->GetRect();
      const platform::TextLayoutResult laid = text->Layout();
      const std::string what =
          where + " [" + text->GetGameObject()->GetTransform()->Parent()->GetGameObject()->Name() +
          "/" + text->GetGameObject()->Name() + "] \"" + text->GetText() + "\" at " +
          std::to_string(text->FontSize());
      ASSERT_FALSE(text->GetText().empty()) << what;
      ++checked;
      if (const auto* view = text->GetComponent<Localization_View_Text>())
        keys.insert(view->LocalizationKey);
      EXPECT_LE(laid.width, rect.width + 0.5f) << what << " is wider than its rect";
      EXPECT_LE(laid.height, rect.height + 0.5f) << what << " is taller than its rect";
      EXPECT_GE(text->FontSize(), fitted.floorSize) << what;
      if (fitted.card) {
        EXPECT_TRUE(ScreenFit::Contains(HudLayout::ScreenRect(*fitted.card),
                                        HudLayout::ScreenRect(*own), 0.5f))
            << what << " leaves its card";
      }
    }
    for (const HudLayout::NextButton& next : hud->parts.nextButtons) {
      const Rect button = HudLayout::ScreenRect(*next.button);
      const Rect label = HudLayout::ScreenRect(*next.label->GetRectTransform());
      const Rect arrow = HudLayout::ScreenRect(*next.arrow);
      const std::string what = where + " next button \"" + next.label->GetText() + "\"";
      EXPECT_LE(next.label->Layout().width, next.label->GetRectTransform()->GetRect().width + 0.5f)
          << what << " is wider than its rect";
      EXPECT_LE(label.XMax(), arrow.x + 0.01f) << what << ": the arrow overlaps the label";
      // The words themselves (centred in their rect) keep clear of the arrow by at least 40% of
      // their font size, about a wide space, so the arrow never crowds them.
      const float unitsToPixels = label.width / next.label->GetRectTransform()->GetRect().width;
      const float wordsRight =
          label.x + 0.5f * label.width + 0.5f * next.label->Layout().width * unitsToPixels;
      EXPECT_GE((arrow.x - wordsRight) / unitsToPixels, 0.4f * next.label->FontSize())
          << what << " at " << next.label->FontSize() << ": the arrow crowds the label";
      EXPECT_TRUE(ScreenFit::Contains(button, ScreenFit::Union(label, arrow), 0.5f)) << what;
      EXPECT_NEAR(label.x - button.x, button.XMax() - arrow.XMax(), 1.0f)
          << what << ": the label and its arrow are not centred";
    }
    const Rect screen(0, 0, static_cast<float>(platform::Screen::Width()),
                      static_cast<float>(platform::Screen::Height()));
    std::vector<platform::Graphic*> graphics;
    FindInScene<platform::Canvas>()->CollectGraphics(graphics);
    for (const platform::Graphic* graphic : graphics) {
      const Rect r = HudLayout::ScreenRect(*graphic->GetRectTransform());
      EXPECT_TRUE(ScreenFit::Contains(screen, r, 1.0f))
          << where << " [" << graphic->GetGameObject()->Name() << "] at " << platform::ToText(r)
          << " leaves the screen";
    }
  };

  for (const ScreenSize& size : kSizes) {
    host.SetScreenSize(size.width, size.height);
    for (const Language& language : kLanguages) {
      LocalizationMgr::Instance()->ChangeLanguage(language.id);
      for (const char* cream : {"step_cream_hint", "step_cream_sponge_hint"}) {
        for (HudLayout::FittedText& fitted : hud->parts.texts) {
          auto* view = fitted.text->GetComponent<Localization_View_Text>();
          if (view == nullptr || fitted.text->GetComponent<CreamHint>() == nullptr) continue;
          view->LocalizationKey = cream;
          view->OnLocalize();
        }
        host.Step(1);
        ASSERT_NO_FATAL_FAILURE(check(std::to_string(size.width) + "x" +
                                      std::to_string(size.height) + " " + language.name));
      }
    }
  }
  EXPECT_GT(checked, 100);
  // The rewarded video's offer, its confirmation and its card, and the shimmer swatch's name.
  for (const char* key : {"reward_offer", "reward_unlocked", "reward_playing", "pigment_6"})
    EXPECT_EQ(keys.count(key), 1u) << key << " was not checked";
  for (const platform::LogEntry& entry : log.Entries()) {
    if (entry.level == platform::LogLevel::Error) ADD_FAILURE() << "logged: " << entry.message;
  }
}

// The full-screen layers (the settings, the gallery with its pair and its question, the
// interstitial, the rewarded video) shade the whole screen, so no tap reaches what lies under
// them, and their cards lie whole on the screen at every size.
TEST_F(HudLegibilityTest, FullScreenPanelsCoverTheScreenAndTheirCardsFitItAtEverySize) {
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  host.Step(1);
  SettingsPanel* settings = SettingsPanel::Instance();
  GalleryPanel* gallery = GalleryPanel::Instance();
  AdBreaks* ads = AdBreaks::Instance();
  RewardOffer* offer = RewardOffer::Instance();
  ASSERT_TRUE(settings && gallery && ads && offer);
  struct Layer {
    const char* name;
    platform::GameObject* shade;
    platform::GameObject* card;  // null: the layer is one full-screen card
  };
  auto card = [](platform::GameObject* layer) {
    platform::Transform* found = layer->GetTransform()->Find("Card");
    return found != nullptr ? found->GetGameObject() : nullptr;
  };
  const Layer layers[] = {
      {"settings", settings->panel.Get(), card(settings->panel.Get())},
      {"gallery", gallery->panel.Get(), card(gallery->panel.Get())},
      {"gallery pair", gallery->detail.Get(), card(gallery->detail.Get())},
      {"gallery question", gallery->confirm.Get(), card(gallery->confirm.Get())},
      {"interstitial", ads->card.Get(), nullptr},
      {"rewarded video", offer->videoCard.Get(), nullptr},
  };
  for (const ScreenSize& size : kSizes) {
    host.SetScreenSize(size.width, size.height);
    const Rect screen(0, 0, static_cast<float>(size.width), static_cast<float>(size.height));
    for (const Layer& layer : layers) {
      ASSERT_NE(layer.shade, nullptr) << layer.name;
      for (platform::Transform* t = layer.shade->GetTransform(); t != nullptr; t = t->Parent())
        t->GetGameObject()->SetActive(true);
      host.Step(2);
      const std::string what =
          std::to_string(size.width) + "x" + std::to_string(size.height) + " " + layer.name;
      const Rect shade = HudLayout::ScreenRect(*platform::GetRectTransform(layer.shade));
      EXPECT_TRUE(ScreenFit::Contains(shade, screen, 1.0f))
          << what << " shades only " << platform::ToText(shade);
      if (layer.card != nullptr) {
        const Rect c = HudLayout::ScreenRect(*platform::GetRectTransform(layer.card));
        EXPECT_TRUE(ScreenFit::Contains(screen, c, 1.0f))
            << what << "'s card at " << platform::ToText(c) << " leaves the screen";
      }
      layer.shade->SetActive(false);
    }
  }
}

// The ring of a point still ahead keeps at least 3:1 contrast with the card behind the points,
// over every customer's hair and skin and over black and white (whatever shows behind the card).
TEST_F(HudLegibilityTest, PointsStillAheadStandOutFromTheirCardOverEveryCustomer) {
  ASSERT_TRUE(host.LoadScene(MainGameScene::kName));
  host.Step(1);
  const GameManager* manager = GameManager::instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->pointPrefabs);
  const auto* point = manager->pointPrefabs->GetComponent<PointView>();
  ASSERT_NE(point, nullptr);
  ASSERT_FALSE(point->stateSprites.empty());
  // The "ahead" picture is the first state; its ring is the darkest opaque pixel on its middle row.
  const auto* ahead =
      dynamic_cast<const platform::Texture2D*>(point->stateSprites[0]->GetTexture());
  ASSERT_NE(ahead, nullptr);
  platform::Color ring(1, 1, 1, 0);
  for (int x = 0; x < ahead->Width(); ++x) {
    const platform::Color c = ahead->GetPixel(x, ahead->Height() / 2);
    if (c.a > 0.9f && Luminance(c) < Luminance(ring)) ring = c;
  }
  ASSERT_GT(ring.a, 0.9f) << "no opaque ring found in the point's picture";

  platform::Image* card = nullptr;
  for (const auto& object : platform::World::Current()->Scene().Objects()) {
    if (object->Name() == "LevelCard") card = object->GetComponent<platform::Image>();
  }
  ASSERT_NE(card, nullptr);
  const auto* cardPicture =
      dynamic_cast<const platform::Texture2D*>(card->GetSprite()->GetTexture());
  ASSERT_NE(cardPicture, nullptr);
  const platform::Color middle =
      cardPicture->GetPixel(cardPicture->Width() / 2, cardPicture->Height() / 2);
  const platform::Color tint = card->GetColor();
  const platform::Color cardColor(middle.r * tint.r, middle.g * tint.g, middle.b * tint.b, 1.0f);
  const float cardAlpha = middle.a * tint.a;

  std::vector<std::pair<std::string, platform::Color>> behind = {
      {"black", platform::Color(0, 0, 0, 1)}, {"white", platform::Color(1, 1, 1, 1)}};
  for (const content::LevelLook& look : content::LevelLooks()) {
    behind.emplace_back(std::string(look.customer) + "'s hair", look.hairColor);
    behind.emplace_back(std::string(look.customer) + "'s skin", look.skinTone);
  }
  for (const auto& [what, colour] : behind) {
    const platform::Color shown = Over(cardColor, cardAlpha, colour);
    EXPECT_GE(Contrast(ring, shown), 3.0f) << "over " << what;
  }
}

}  // namespace
}  // namespace game
