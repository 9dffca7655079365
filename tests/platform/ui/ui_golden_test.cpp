// The UI drawn through the renderer, compared with references: text in two languages, a radial
// fill on a camera canvas, a canvas group at half alpha. Regenerate with
// BROWSALON_UPDATE_GOLDEN=1 after checking the images by eye.
#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/texture2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/render/golden_image.h"

namespace platform {
namespace {

// A quarter of the reference resolution: the canvas scales by 0.25.
constexpr int kWidth = 270;
constexpr int kHeight = 480;

class UiGoldenTest : public testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->SetMainTagged(true);
    camera->SetBackgroundColor(Color(0.12f, 0.13f, 0.16f, 1));
  }

  Canvas* MakeCanvas(const char* name) {
    GameObject* object = GameObject::CreateUI(name);
    return object->AddComponent<Canvas>();
  }
  // An element with the given anchors, stretched between them with no margin.
  RectTransform* Stretched(const char* name, Transform* parent, Vector2 min, Vector2 max) {
    RectTransform* t = GetRectTransform(GameObject::CreateUI(name, parent));
    t->SetAnchorMin(min);
    t->SetAnchorMax(max);
    t->SetSizeDelta({0, 0});
    return t;
  }
  // Renders the frame's cameras as the engine does and reads the screen back.
  std::unique_ptr<Texture2D> ShootScreen() {
    camera->Render();
    RenderTexture::SetActive(nullptr);
    auto image = Texture2D::Create(kWidth, kHeight, TextureFormat::RGB24, false, "shot");
    EXPECT_TRUE(image->ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0));
    return image;
  }

  HeadlessHost host{{.width = kWidth, .height = kHeight}};
  Camera* camera = nullptr;
};

TEST_F(UiGoldenTest, TextInEnglishAndFrench) {
  Canvas* canvas = MakeCanvas("Canvas");
  Transform* root = canvas->GetTransform();
  Image* header =
      Stretched("header", root, {0, 0.75f}, {1, 1})->GetGameObject()->AddComponent<Image>();
  header->SetColor(Color(0.95f, 0.75f, 0.7f, 1));
  Text* english = Stretched("english", root, {0.05f, 0.4f}, {0.95f, 0.7f})
                      ->GetGameObject()
                      ->AddComponent<Text>();
  english->SetText("Level 12\nShave the stray hairs");
  english->SetFontSize(90);
  english->SetColor(Color(1, 1, 1, 1));
  english->SetAlignment(TextAnchor::UpperCenter);
  Text* french = Stretched("french", root, {0.05f, 0.05f}, {0.95f, 0.38f})
                     ->GetGameObject()
                     ->AddComponent<Text>();
  french->SetText("Épilez les poils rebelles, très légèrement à côté");
  french->SetFontSize(80);
  french->SetColor(Color(1, 0.85f, 0.3f, 1));
  french->SetAlignment(TextAnchor::MiddleLeft);
  Text* title = Stretched("title", header->GetTransform(), {0, 0}, {1, 1})
                    ->GetGameObject()
                    ->AddComponent<Text>();
  title->SetText("Brow Salon");
  title->SetFontSize(120);
  title->SetColor(Color(0.3f, 0.1f, 0.15f, 1));
  title->SetAlignment(TextAnchor::MiddleCenter);
  host.Step();
  ASSERT_GE(french->Layout().lineCount, 2);  // wrapped in its box
  EXPECT_TRUE(testing::MatchesGolden(*ShootScreen(), "ui_text_two_languages"));
}

TEST_F(UiGoldenTest, RadialFillAtThreeTenthsOnACameraCanvas) {
  // A camera canvas in front of the main camera, over a 3D cube that it partly covers.
  auto cube = Primitives::Cube(1.0f);
  Material cubeMaterial(Shader::Find("BrowSalon/Unlit"), "cube");
  cubeMaterial.SetMainColor(Color(0.2f, 0.5f, 0.9f, 1));
  GameObject* cubeObject = GameObject::Create("cube");
  cubeObject->GetTransform()->SetEulerAngles({30, 40, 0});
  cubeObject->AddComponent<MeshFilter>()->SetMesh(cube.get());
  cubeObject->AddComponent<MeshRenderer>()->SetMaterial(&cubeMaterial);

  Canvas* canvas = MakeCanvas("HoldCanvas");
  canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(5);
  // A sprite of a horizontal gradient, so the fill's uvs show.
  auto gradient = Texture2D::Create(64, 64, TextureFormat::RGBA32, false, "gradient");
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      gradient->SetPixel32(x, y, Color32(255, static_cast<uint8_t>(60 + x * 3), 40, 255));
    }
  }
  gradient->Apply();
  auto sprite = Sprite::Create(gradient.get(), Rect(0, 0, 64, 64));
  RectTransform* dial = GetRectTransform(GameObject::CreateUI("dial", canvas->GetTransform()));
  dial->SetSizeDelta({800, 800});
  Image* fill = dial->GetGameObject()->AddComponent<Image>();
  fill->SetSprite(sprite.get());
  fill->SetType(ImageType::Filled);
  fill->SetFillMethod(FillMethod::Radial360);
  fill->SetFillOrigin(static_cast<int>(Origin360::Top));
  fill->SetFillAmount(0.3f);
  host.Step();
  EXPECT_TRUE(testing::MatchesGolden(*ShootScreen(), "ui_radial_fill_0_3"));
}

TEST_F(UiGoldenTest, CanvasGroupAtHalfAlpha) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* back = Stretched("back", canvas->GetTransform(), {0, 0}, {1, 1})
                    ->GetGameObject()
                    ->AddComponent<Image>();
  back->SetColor(Color(0.8f, 0.1f, 0.1f, 1));
  RectTransform* popup = Stretched("popup", canvas->GetTransform(), {0.1f, 0.3f}, {0.9f, 0.7f});
  CanvasGroup* group = popup->GetGameObject()->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  popup->GetGameObject()->AddComponent<Image>()->SetColor(Color(1, 1, 1, 1));
  Text* label = Stretched("label", popup, {0, 0}, {1, 1})->GetGameObject()->AddComponent<Text>();
  label->SetText("Next");
  label->SetFontSize(160);
  label->SetColor(Color(0, 0, 0, 1));
  label->SetAlignment(TextAnchor::MiddleCenter);
  host.Step();
  std::unique_ptr<Texture2D> shot = ShootScreen();
  // Half of white over the red: (0.9, 0.55, 0.55); the corner keeps the plain red.
  Color32 inside = shot->GetPixel32(kWidth / 8 + 4, kHeight / 2 + 40);
  EXPECT_NEAR(inside.r, 230, 3);
  EXPECT_NEAR(inside.g, 140, 3);
  Color32 corner = shot->GetPixel32(2, 2);
  EXPECT_NEAR(corner.r, 204, 2);
  EXPECT_NEAR(corner.g, 26, 2);
  EXPECT_TRUE(testing::MatchesGolden(*shot, "ui_canvas_group_half_alpha"));
}

}  // namespace
}  // namespace platform
