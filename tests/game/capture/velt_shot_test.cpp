/*
 * Renders a small known scene through the capture functions and checks single pixels on either
 * side of its edges, which shows a wrong crop, scale or camera. The shots cover a scaled view, a
 * centred strip, a rectangle, an anti-aliased crop taken at once or spread over frames, and
 * several cameras layered together. A capture borrows the camera and the active render texture, so
 * most of these tests also check that both were given back. The rest cover texture conversion,
 * scaling and the saving of PNG files under a temporary data root. Refused input gives a null
 * texture or an empty path, usually with a logged error.
 */
#include "game/capture/velt_shot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/capture/texture_conversions.h"
#include "game/capture/texture_tool.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/game_object.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::Camera;
using platform::Color;
using platform::Color32;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Rect;
using platform::RenderTexture;
using platform::Texture2D;
using platform::TextureFormat;

constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kGreen(0, 255, 0, 255);

// A 1080x1920 screen seen by an orthographic main camera in which one world unit is one pixel:
// the left half of the screen (x < 540) is green, the rest is the red background.
class CaptureTest : public platform::testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({540, 960, -10});
    camera_ = cameraObject->AddComponent<Camera>();
    camera_->SetMainTagged(true);
    camera_->SetOrthographic(true);
    // The orthographic size is half the view height: 960 up and down from y 960 covers rows 0 to
    // 1920, and the 1080x1920 aspect makes the width 1080.
    camera_->SetOrthographicSize(960);
    camera_->SetBackgroundColor(Color(1, 0, 0, 1));
    quad_ = platform::Primitives::Quad(540, 1920);
    GameObject* left = GameObject::Create("left half");
    // A quad is placed by its centre, so a width of 540 at x 270 covers 0 to 540.
    left->GetTransform()->SetPosition({270, 960, 0});
    left->AddComponent<platform::MeshFilter>()->SetMesh(quad_.get());
    material_ = std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Unlit"));
    material_->SetMainColor(Color(0, 1, 0, 1));
    left->AddComponent<platform::MeshRenderer>()->SetMaterial(material_.get());
  }

  // A target left on the camera would send later frames into the capture's texture instead of the
  // screen, and a texture left active would be what later reads and draws use.
  void ExpectNothingLeftBound() {
    EXPECT_EQ(camera_->TargetTexture(), nullptr);
    EXPECT_EQ(RenderTexture::Active(), nullptr);
  }

  platform::HeadlessHost host_{{.width = 1080, .height = 1920}};
  Camera* camera_ = nullptr;
  // The components are given raw pointers, so the fixture owns the mesh and the material for the
  // length of a test.
  std::unique_ptr<platform::Mesh> quad_;
  std::unique_ptr<platform::Material> material_;
};

TEST_F(CaptureTest, HalfRatioScreenShotIsTheWholeViewAtHalfSize) {
  auto shot = VeltShot::GetScreenShot(0.5f);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 540);
  EXPECT_EQ(shot->Height(), 960);
  EXPECT_EQ(shot->Format(), TextureFormat::RGB24);
  EXPECT_FALSE(shot->HasMipChain());
  EXPECT_EQ(shot->GetPixel32(10, 10), kGreen);
  // At half size the colour edge moves from 540 to 270. The samples stay two pixels away from it,
  // where filtering cannot blend the colours.
  EXPECT_EQ(shot->GetPixel32(268, 950), kGreen);
  EXPECT_EQ(shot->GetPixel32(272, 950), kRed);
  ExpectNothingLeftBound();
}

// The width is scaled by screen height over a reference height: 300 becomes 750 at 1920, which
// puts the reference at 300 * 1920 / 750 = 768. The strip starts at (1080 - 750) / 2 = 165, so the
// edge at 540 falls on strip pixel 375. A null camera stands for the main one.
TEST_F(CaptureTest, WidthShotReadsACentredStripMeasuredAtAReferenceHeight) {
  auto shot = VeltShot::GetScreenShotWithWidth(300, nullptr, TextureFormat::RGBA32);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 750);
  EXPECT_EQ(shot->Height(), 1920);
  EXPECT_EQ(shot->Format(), TextureFormat::RGBA32);
  // Strip pixel x is screen pixel 165 + x.
  EXPECT_EQ(shot->GetPixel32(0, 500), kGreen);
  EXPECT_EQ(shot->GetPixel32(374, 500), kGreen);
  EXPECT_EQ(shot->GetPixel32(376, 500), kRed);
  ExpectNothingLeftBound();
}

// The rectangle gives the size of the render target and not a region of the screen, so the whole
// view is squeezed into 200x100 and the edge lands at 100. The fraction of 100.7 is dropped. An
// offset of 10 would read up to column 210 of a target 200 wide, which is refused.
TEST_F(CaptureTest, RectShotRendersTheWholeViewAtTheRectangleSizeAndRefusesAnOffset) {
  auto shot =
      VeltShot::GetScreenShotWithRect(Rect(0, 0, 200, 100.7f), camera_, TextureFormat::BGRA32);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 200);
  EXPECT_EQ(shot->Height(), 100);
  EXPECT_EQ(shot->GetPixel32(98, 50), kGreen);
  EXPECT_EQ(shot->GetPixel32(102, 50), kRed);
  LogCapture capture;
  EXPECT_EQ(VeltShot::GetScreenShotWithRect(Rect(10, 0, 200, 100), camera_, TextureFormat::RGB24),
            nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "is not inside render texture"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "VeltShot->GetScreenShotWithRect: rectangle"));
  ExpectNothingLeftBound();
}

TEST_F(CaptureTest, AntiAliasedRectShotIsACropAtScreenResolution) {
  // A blue band over the bottom 300 rows, in front of the green half.
  auto band = platform::Primitives::Quad(1080, 600);
  GameObject* bottom = GameObject::Create("bottom band");
  // Centred on y 0, the band reaches from -300 to 300 and so fills the visible rows below 300. At
  // z -1 it is nearer to the camera at -10 than the green quad.
  bottom->GetTransform()->SetPosition({540, 0, -1});
  bottom->AddComponent<platform::MeshFilter>()->SetMesh(band.get());
  platform::Material blue(platform::Shader::Find("BrowSalon/Unlit"));
  blue.SetMainColor(Color(0, 0, 1, 1));
  bottom->AddComponent<platform::MeshRenderer>()->SetMaterial(&blue);
  // The photo rectangle of a 1080x1920 screen, shifted so that it straddles the edge at x 540;
  // its row y is screen row 258 + y.
  for (int pass = 0; pass < 2; ++pass) {  // the second capture reuses the first one's target
    auto shot = VeltShot::GetScreenShotWithRectaa(Rect(500, 258, 80.9f, 1404), nullptr);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 80);
    EXPECT_EQ(shot->Height(), 1404);
    EXPECT_EQ(shot->Format(), TextureFormat::RGB24);
    // Here the rectangle is a true crop: column 38 is screen column 538, just left of the edge at
    // 540, and column 42 is 542, just right of it.
    EXPECT_EQ(shot->GetPixel32(38, 700), kGreen);
    EXPECT_EQ(shot->GetPixel32(42, 700), kRed);
    // The band ends at screen row 300, which is shot row 300 - 258 = 42, so row 40 is blue and row
    // 43 is green.
    EXPECT_EQ(shot->GetPixel32(10, 40), Color32(0, 0, 255, 255));
    EXPECT_EQ(shot->GetPixel32(10, 43), kGreen);
    EXPECT_EQ(shot->GetPixel32(79, 1403), kRed);
    ExpectNothingLeftBound();
    // A window left set on the camera would keep later frames cropped to the photo's rectangle.
    EXPECT_FALSE(camera_->Window().has_value());
  }
  LogCapture capture;
  // The right side would be at 1000 + 100 = 1100, past the screen's 1080. The next two fail on a
  // negative y and on a zero width.
  EXPECT_EQ(VeltShot::GetScreenShotWithRectaa(Rect(1000, 0, 100, 100), nullptr), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "is not inside the 1080x1920 screen"));
  EXPECT_EQ(VeltShot::BeginScreenShotWithRectaa(Rect(0, -1, 100, 100), nullptr), nullptr);
  EXPECT_EQ(VeltShot::GetScreenShotWithRectaa(Rect(0, 0, 0, 100), nullptr), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "size 0x100 is not positive"));
  ExpectNothingLeftBound();
}

// The shot spread over frames reads what the one-frame shot would have read in its first frame,
// though the scene changes while its parts are drawn, after a warm-up that leaves nothing behind;
// a size no texture can have is refused when it begins (and warms up nothing, silently).
TEST_F(CaptureTest, AntiAliasedShotOverFramesReadsTheCropOfItsFirstFrame) {
  {
    LogCapture quiet;
    // Neither rectangle could be captured, one for its size and one for its place, yet a warm-up
    // ignores them without an error; only a real shot reports them.
    VeltShot::WarmUpScreenShotWithRectaa(Rect(0, 0, 0, 100), nullptr);
    VeltShot::WarmUpScreenShotWithRectaa(Rect(1000, 0, 100, 100), nullptr);
    EXPECT_EQ(quiet.Count(LogLevel::Error), 0);
  }
  VeltShot::WarmUpScreenShotWithRectaa(Rect(500, 258, 80.9f, 1404), nullptr);
  ExpectNothingLeftBound();
  EXPECT_FALSE(camera_->Window().has_value());
  const Rect rect(500, 258, 80.9f, 1404);
  std::unique_ptr<VeltShot::PendingShot> pending =
      VeltShot::BeginScreenShotWithRectaa(rect, nullptr);
  ASSERT_TRUE(pending);
  EXPECT_FALSE(camera_->Window().has_value());
  EXPECT_EQ(camera_->TargetTexture(), nullptr);
  // The quad turns blue after the shot has begun, so a part that drew the live scene instead of
  // the one held from the start would show up as blue.
  material_->SetMainColor(Color(0, 0, 1, 1));
  // Counting starts at 1 because DrawNextPart returns true one time fewer than there are parts.
  int parts = 1;
  while (pending->DrawNextPart()) ++parts;
  EXPECT_EQ(parts, VeltShot::kPhotoParts);
  auto shot = pending->Finish();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 80);
  EXPECT_EQ(shot->Height(), 1404);
  EXPECT_EQ(shot->Format(), TextureFormat::RGB24);
  // Rows from the first to the last are sampled, so that parts drawn after the colour change are
  // looked at too.
  for (int y : {0, 350, 700, 1050, 1403}) {
    EXPECT_EQ(shot->GetPixel32(38, y), kGreen) << y;
    EXPECT_EQ(shot->GetPixel32(42, y), kRed) << y;
  }
  EXPECT_EQ(pending->Finish(), nullptr);  // read once
  ExpectNothingLeftBound();
  // A shot finished early draws what is left of it; the scene has moved on since.
  pending = VeltShot::BeginScreenShotWithRectaa(rect, nullptr);
  ASSERT_TRUE(pending);
  // Finish has to draw the remaining parts itself before reading. The quad was already blue when
  // this shot began, so blue is now the right colour, up to the top row.
  shot = pending->Finish();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->GetPixel32(38, 1403), Color32(0, 0, 255, 255));
  EXPECT_EQ(shot->GetPixel32(42, 0), kRed);
  LogCapture capture;
  EXPECT_EQ(VeltShot::BeginScreenShotWithRectaa(Rect(0, 0, 0, 100), nullptr), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "size 0x100 is not positive"));
  ExpectNothingLeftBound();
}

TEST_F(CaptureTest, CaptureCamerasLayersEveryGivenCameraInOrder) {
  GameObject* overlayObject = GameObject::Create("overlay camera");
  overlayObject->GetTransform()->SetPosition({540, 960, -10});
  Camera* overlay = overlayObject->AddComponent<Camera>();
  overlay->SetOrthographic(true);
  overlay->SetOrthographicSize(960);
  // Clearing only depth keeps the picture the first camera drew; clearing colour as well would
  // wipe out the green and the red.
  overlay->SetClearFlags(platform::CameraClearFlags::Depth);
  overlay->SetCullingMask(1u << 3);
  auto blue = std::make_unique<platform::Material>(platform::Shader::Find("BrowSalon/Unlit"));
  blue->SetMainColor(Color(0, 0, 1, 1));
  GameObject* badge = GameObject::Create("badge");
  badge->SetLayer(3);
  // The badge covers x 630 to 1170, so x 900 lies on it and x 600 still shows the red background.
  badge->GetTransform()->SetPosition({900, 960, 0});
  badge->AddComponent<platform::MeshFilter>()->SetMesh(quad_.get());
  badge->AddComponent<platform::MeshRenderer>()->SetMaterial(blue.get());
  // The two masks split the scene: the main camera skips layer 3 and the overlay draws nothing
  // else, so blue in the shot can only come from the second camera.
  camera_->SetCullingMask(~(1u << 3));
  // The null entry has to be passed over without spoiling the capture, and the order of the rest
  // is the order of drawing.
  Camera* cameras[] = {nullptr, camera_, overlay};
  auto shot = VeltShot::CaptureCameras(Rect(0, 0, 1080, 1920), cameras);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Format(), TextureFormat::RGBA32);
  EXPECT_EQ(shot->GetPixel32(100, 960), kGreen);
  EXPECT_EQ(shot->GetPixel32(900, 960), Color32(0, 0, 255, 255));
  EXPECT_EQ(shot->GetPixel32(600, 100), kRed);
  EXPECT_EQ(overlay->TargetTexture(), nullptr);
  ExpectNothingLeftBound();
}

TEST_F(CaptureTest, WithoutAnyCameraACaptureIsAnError) {
  // GetScreenShot takes no camera and relies on the tagged one, so removing the tag is enough to
  // leave it without any.
  camera_->SetMainTagged(false);
  LogCapture capture;
  EXPECT_EQ(VeltShot::GetScreenShot(1.0f), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "VeltShot->GetScreenShot: no camera"));
}

// Without a GL context nothing can be drawn or read: the photo is refused when it begins, with
// nothing made for it.
TEST(CaptureWithoutContextTest, ThePhotoIsRefusedAtOnce) {
  // Tests that ran earlier in the same process may have left the device started, which would hide
  // the case under test.
  if (platform::GraphicsDevice::IsStarted()) platform::GraphicsDevice::Shutdown();
  platform::HeadlessHost host({.width = 540, .height = 960});
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->AddComponent<Camera>()->SetMainTagged(true);
  LogCapture capture;
  // The rectangle ends at row 129 + 702 = 831 of 960 and fits the screen, so the refusal is due to
  // the context and not to the bounds.
  EXPECT_EQ(VeltShot::BeginScreenShotWithRectaa(Rect(0, 129, 540, 702), nullptr), nullptr);
  EXPECT_EQ(VeltShot::GetScreenShotWithRectaa(Rect(0, 129, 540, 702), nullptr), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
  EXPECT_TRUE(
      capture.Contains(LogLevel::Error, "VeltShot->BeginScreenShotWithRectaa: needs a GL context"));
}

TEST_F(CaptureTest, RenderTextureConversionsKeepPixelsAndHalveTheSize) {
  auto source = TextureTool::Create(513, 511, Color(0, 1, 0, 1));
  auto half = Texture2D2RenderTexture(source.get());
  ASSERT_TRUE(half);
  // Halving is integer division: 513 gives 256 and 511 gives 255.
  EXPECT_EQ(half->Width(), 256);
  EXPECT_EQ(half->Height(), 255);
  EXPECT_EQ(half->DepthBits(), 0);
  EXPECT_EQ(RenderTexture::Active(), half.get());
  auto back = RenderTexture2Texture2D(half.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Format(), TextureFormat::ARGB32);
  EXPECT_EQ(back->WrapMode(), platform::TextureWrapMode::Clamp);
  EXPECT_EQ(back->Width(), 256);
  EXPECT_EQ(back->GetPixel32(128, 128), kGreen);
  // Reading back has to make its source active, and must then restore what was active before. Here
  // that is the same texture, which the first conversion leaves active on purpose of its contract
  // with the caller.
  EXPECT_EQ(RenderTexture::Active(), half.get());
  // The conversion left its result active, so it is unset while the texture still exists.
  RenderTexture::SetActive(nullptr);
  LogCapture capture;
  // Half of 1 rounds down to 0, and a texture cannot have that size.
  auto tiny = TextureTool::Create(1, 1, Color(0, 0, 0, 1));
  EXPECT_EQ(Texture2D2RenderTexture(tiny.get()), nullptr);
  EXPECT_EQ(RenderTexture2Texture2D(nullptr), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST(ScaleTextureTest, SamplesBilinearlyOnAGridFromZeroThatNeverReachesOne) {
  auto source = Texture2D::Create(3, 2, TextureFormat::RGBA32, false, "source");
  // Red rises by 40 per pixel, from 0 to 200, so every source pixel is different and a wrong
  // sample position changes the result.
  for (int i = 0; i < 6; ++i)
    source->SetPixel32(i % 3, i / 3, Color32(uint8_t(i * 40), 10, 200, 255));
  source->SetWrapMode(platform::TextureWrapMode::Clamp);
  auto scaled = VeltShot::ScaleTexture(source.get(), 4, 4);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->Format(), TextureFormat::RGBA32);
  EXPECT_FALSE(scaled->HasMipChain());
  // The sample position is x divided by the width, so for 4 pixels it ends at 3/4. Dividing by the
  // width minus 1 would reach 1 and give other colours.
  const float grid[4] = {0.0f, 0.25f, 0.5f, 0.75f};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(scaled->GetPixel32(x, y), Color32(source->GetPixelBilinear(grid[x], grid[y])));
    }
  }
  LogCapture capture;
  EXPECT_EQ(VeltShot::ScaleTexture(source.get(), 0, 4), nullptr);
  EXPECT_EQ(VeltShot::ScaleTexture(nullptr, 4, 4), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST(TextureToolTest, CreatesAFilledBgraTextureWithoutMips) {
  auto texture = TextureTool::Create(512, 512, Color(0, 0, 0, 0));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Format(), TextureFormat::BGRA32);
  EXPECT_FALSE(texture->HasMipChain());
  for (const Color32& c : texture->GetPixels32()) ASSERT_EQ(c, Color32(0, 0, 0, 0));
  auto tinted = TextureTool::Create(2, 1, Color(1, 0.5f, 0, 1));
  // Half of 255 is 127.5, which is stored rounded up as 128.
  EXPECT_EQ(tinted->GetPixel32(1, 0), Color32(255, 128, 0, 255));
  LogCapture capture;
  EXPECT_EQ(TextureTool::Create(-1, 4, Color()), nullptr);
}

class TextureFilesTest : public ::testing::Test {
 protected:
  TextureFilesTest() { platform::App::SetDataRoot(folder_.Path()); }
  // The root is reset in the destructor's body, before the member folder_ is destroyed, so the app
  // does not keep pointing at a folder that is gone.
  ~TextureFilesTest() override { platform::App::SetDataRoot({}); }
  platform::testing::TempFolder folder_;
};

TEST_F(TextureFilesTest, SaveTextureWritesIntoTheCacheAndReplacesAnOldFile) {
  EXPECT_EQ(VeltShot::SaveTexture("shot.png", nullptr), "");
  auto red = TextureTool::Create(2, 2, Color(1, 0, 0, 1));
  const std::string path = VeltShot::SaveTexture("shot.png", red.get());
  EXPECT_EQ(path, platform::App::TemporaryCachePath().string() + "/shot.png");
  auto blue = TextureTool::Create(3, 1, Color(0, 0, 1, 1));
  EXPECT_EQ(VeltShot::SaveTexture("shot.png", blue.get()), path);
  auto bytes = platform::ReadWholeFile(path);
  ASSERT_TRUE(bytes);
  auto loaded = Texture2D::FromPng(
      std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), "loaded");
  ASSERT_TRUE(loaded);
  // The first file was 2x2 and red, so a width of 3 and a blue pixel show that its content was
  // replaced.
  EXPECT_EQ(loaded->Width(), 3);
  EXPECT_EQ(loaded->GetPixel32(0, 0), Color32(0, 0, 255, 255));
}

TEST_F(TextureFilesTest, NamesThatAreNotPlainFileNamesAreRefused) {
  auto red = TextureTool::Create(2, 2, Color(1, 0, 0, 1));
  LogCapture capture;
  // A parent path, a subfolder, an empty name and a bare parent reference must each be refused
  // with one error and an empty path.
  for (const char* name : {"../escape.png", "sub/shot.png", "", ".."}) {
    EXPECT_EQ(VeltShot::SaveTexture(name, red.get()), "") << name;
  }
  EXPECT_EQ(capture.Count(LogLevel::Error), 4);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "escape.png"));
}

TEST_F(TextureFilesTest, PersistentPhotosAreNamedFilesThatCanBeReplacedAndDeleted) {
  const std::string path = VeltShot::GetTexturePersistentDataPath("photo");
  // The extension is added here, whereas SaveTexture expects it in the name.
  EXPECT_EQ(path, platform::App::PersistentDataPath().string() + "/photo.png");
  auto red = TextureTool::Create(2, 2, Color(1, 0, 0, 1));
  VeltShot::SaveTextureToPersistentDataPath(red.get(), "photo");
  // Saving twice under one name checks that an existing file does not stop the write.
  VeltShot::SaveTextureToPersistentDataPath(red.get(), "photo");
  EXPECT_TRUE(std::filesystem::exists(path));
  VeltShot::DeleteTextureInPersistentDataPath("photo");
  EXPECT_FALSE(std::filesystem::exists(path));
  VeltShot::DeleteTextureInPersistentDataPath("photo");  // nothing there: nothing happens
}

}  // namespace
}  // namespace game
