/*
 * Checks how a picture with transparency is made from two captures of one scene, over white and
 * over black. Combine is first tested on hand-made pixels, and the file names on plain numbers. A
 * rendered scene then runs the whole path: a key press, the two captures, the combined image and a
 * numbered PNG, which is read back from disk.
 */
#include "game/capture/transparency_shot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host/headless_host.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/game_object.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::Color;
using platform::Color32;
using platform::Texture2D;
using platform::TextureFormat;

// Alpha is 1 minus the difference between the captures, and the colour is the white capture times
// alpha. For the third pixel the difference is 0.6 - 0.2 = 0.4, so alpha is 0.6 and red is 0.6 *
// 0.6 = 0.36.
TEST(TransparencyShotTest, CoverageComesFromTheDifferenceOfTheTwoCaptures) {
  auto white = Texture2D::Create(3, 1, TextureFormat::RGB24, false);
  auto black = Texture2D::Create(3, 1, TextureFormat::RGB24, false);
  white->SetPixel(0, 0, Color(1, 1, 1));  // background in both: fully transparent
  black->SetPixel(0, 0, Color(0, 0, 0));
  white->SetPixel(1, 0, Color(0.2f, 0.4f, 0.6f));  // the same in both: opaque, kept
  black->SetPixel(1, 0, Color(0.2f, 0.4f, 0.6f));
  white->SetPixel(2, 0, Color(0.6f, 0.6f, 0.6f));  // half covered
  black->SetPixel(2, 0, Color(0.2f, 0.2f, 0.2f));
  auto out = TransparencyShot::Combine(*white, *black);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetPixel32(0, 0), Color32(0, 0, 0, 0));
  EXPECT_EQ(out->GetPixel32(1, 0), Color32(white->GetPixel(1, 0)));
  const Color half = out->GetPixel(2, 0);
  // The difference is taken from the stored pixels, as the colours were rounded to bytes on
  // writing; the result may be one byte step off.
  const float d = white->GetPixel(2, 0).r - black->GetPixel(2, 0).r;
  EXPECT_NEAR(half.a, 1.0f - d, 1.0f / 255);
  EXPECT_NEAR(half.r, white->GetPixel(2, 0).r * (1.0f - d), 1.0f / 255);
}

TEST(TransparencyShotTest, FileNamesArePaddedToFourDigits) {
  EXPECT_EQ(TransparencyShot::ShotFileName(0), "0000 shot.png");
  EXPECT_EQ(TransparencyShot::ShotFileName(2), "0002 shot.png");
  // Four digits is a minimum width, so a longer number is kept whole.
  EXPECT_EQ(TransparencyShot::ShotFileName(12345), "12345 shot.png");
}

class TransparencyShotCaptureTest : public platform::testing::GlTest {};

TEST_F(TransparencyShotCaptureTest, TheTKeyWritesNumberedShotsAndLeavesTheBackgroundBlack) {
  platform::testing::TempFolder folder;
  platform::HeadlessHost host({.width = 32, .height = 32});
  platform::GameObject* cameraObject = platform::GameObject::Create("camera");
  cameraObject->GetTransform()->SetPosition({0, 0, -5});
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  auto quad = platform::Primitives::Quad(1, 1);
  platform::Material material(platform::Shader::Find("BrowSalon/Unlit"));
  material.SetMainColor(Color(0, 0, 1, 1));
  platform::GameObject* object = platform::GameObject::Create("quad");
  object->AddComponent<platform::MeshFilter>()->SetMesh(quad.get());
  object->AddComponent<platform::MeshRenderer>()->SetMaterial(&material);
  auto* shot = cameraObject->AddComponent<TransparencyShot>();
  shot->camera = camera;
  shot->folder = (folder / "TakePhoto").string();
  for (int i = 0; i < 3; ++i) {
    // The release needs a step of its own, so that each round is a new press and not one long
    // hold.
    host.KeyDown(platform::KeyCode::T);
    host.Step();
    host.KeyUp(platform::KeyCode::T);
    host.Step();
  }
  // The counter names the next shot: files 0 to 2 exist and it stands at 3.
  EXPECT_EQ(shot->videoFrame, 3);
  for (const char* name : {"0000 shot.png", "0001 shot.png", "0002 shot.png"}) {
    EXPECT_TRUE(std::filesystem::exists(folder / "TakePhoto" / name)) << name;
  }
  EXPECT_EQ(camera->BackgroundColor(), Color(0, 0, 0, 1));
  auto bytes = platform::ReadWholeFile(folder / "TakePhoto" / "0000 shot.png");
  ASSERT_TRUE(bytes);
  auto image = Texture2D::FromPng(
      std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), "shot");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetPixel32(1, 1), Color32(0, 0, 0, 0));        // background: transparent
  // Blue looks the same over both backgrounds, so the difference is 0 and the pixel stays opaque.
  EXPECT_EQ(image->GetPixel32(16, 16), Color32(0, 0, 255, 255));  // the quad: opaque
}

}  // namespace
}  // namespace game
