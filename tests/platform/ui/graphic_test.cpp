/*
 * Checks the geometry and draw lists that images and custom graphics produce, and the way group
 * alpha and tweens change them. The tests set properties on elements, then read Geometry for one
 * graphic's mesh in local space, or call BuildDrawList for the whole canvas in world space.
 * Expected areas, corners, texture coordinates and colour bytes are worked out from the
 * rectangles. Raycasts check that a graphic can be hit independently of what it draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/texture2d.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_draw_list.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/ui_tweens.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

// Adds up the absolute area of every triangle in the xy plane, so winding does not matter.
// Overlapping triangles count twice, which makes a shape that covers itself show up as too large.
float Area(const VertexHelper& vh) {
  float area = 0.0f;
  const auto& v = vh.Vertices();
  const auto& i = vh.Indices();
  // Written as k + 2 < size because size() - 2 would wrap around for an empty list.
  for (size_t k = 0; k + 2 < i.size(); k += 3) {
    Vector3 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

class ImageTest : public testing::UiFixture {};

struct RadialCase {
  Origin360 origin;
  bool clockwise;
  float fill;
  float area;        // of a 100 x 100 image centred on its pivot
  Vector2 endPoint;  // the last outline point, local
};

TEST_F(ImageTest, RadialFillSweepsFromItsOriginByTheFillAmount) {
  Image* image = ImageAt("dial", {0, 0, 100, 100});
  // With the pivot in the centre, local coordinates run from -50 to 50, as the expected end points
  // assume.
  GetRectTransform(image->GetGameObject())->SetPivot({0.5f, 0.5f});
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Radial360);
  // A fill of 0.3 is 108 degrees, 18 past the middle of the right edge. The sweep ends there at y
  // = -50 * tan18, about -16.2, and adds a triangle of 50 * 50 * tan18 / 2 to the quarter's 2500.
  const float tan18 = std::tan(18.0f * kDeg2Rad);
  const RadialCase cases[] = {
      {Origin360::Top, true, 0.125f, 1250.0f, {50, 50}},  // to the top-right corner
      {Origin360::Top, true, 0.25f, 2500.0f, {50, 0}},    // to the right edge's middle
      {Origin360::Top, true, 0.3f, 2500.0f + 1250.0f * tan18, {50, -50 * tan18}},
      {Origin360::Top, false, 0.3f, 2500.0f + 1250.0f * tan18, {-50, -50 * tan18}},
      {Origin360::Bottom, true, 0.5f, 5000.0f, {0, 50}},  // bottom, left, up to the top
      {Origin360::Left, true, 0.75f, 7500.0f, {0, -50}},
      {Origin360::Right, false, 1.0f, 10000.0f, {0, 0}},
  };
  for (const RadialCase& c : cases) {
    image->SetFillOrigin(static_cast<int>(c.origin));
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.fill);
    const VertexHelper& vh = image->Geometry();
    EXPECT_NEAR(Area(vh), c.area, 0.5f)
        << "origin " << static_cast<int>(c.origin) << " fill " << c.fill;
    // A full fill has no end of its sweep to compare, so just its area is checked.
    if (c.fill < 1.0f) {
      // Relies on the mesh adding the end of the sweep as its last vertex.
      Vector3 end = vh.Vertices().back().position;
      EXPECT_NEAR(end.x, c.endPoint.x, 1e-3f);
      EXPECT_NEAR(end.y, c.endPoint.y, 1e-3f);
    }
  }
  image->SetFillAmount(0.0f);
  EXPECT_EQ(image->Geometry().IndexCount(), 0);
  image->SetFillAmount(7.0f);  // clamped
  EXPECT_EQ(image->FillAmount(), 1.0f);
}

TEST_F(ImageTest, SpritesGiveUvsAndTheNativeSize) {
  auto sheet = Texture2D::Create(128, 32, TextureFormat::RGBA32, false, "sheet");
  auto half = Sprite::Create(sheet.get(), Rect(64, 0, 64, 32), Vector2(0.5f), 100.0f, "half");
  auto dense = Sprite::Create(sheet.get(), Rect(0, 0, 64, 32), Vector2(0.5f), 200.0f, "dense");
  Image* image = ImageAt("icon", {0, 0, 10, 10});
  image->SetSprite(half.get());
  EXPECT_EQ(image->MainTexture(), sheet.get());
  image->SetNativeSize();
  EXPECT_EQ(GetRectTransform(image->GetGameObject())->GetRect().width, 64.0f);
  EXPECT_EQ(GetRectTransform(image->GetGameObject())->GetRect().height, 32.0f);
  const auto& v = image->Geometry().Vertices();
  // The sprite covers x 64 to 128 of a 128-pixel sheet, so u runs from 0.5 to 1. Vertex 0 is the
  // lower-left corner and vertex 2 the upper-right.
  EXPECT_EQ(v[0].uv, Vector2(0.5f, 0.0f));
  EXPECT_EQ(v[2].uv, Vector2(1.0f, 1.0f));
  image->SetSprite(dense.get());
  image->SetNativeSize();
  // Twice the pixels per unit halves the native size: 64 x 32 pixels at 200 give 32 x 16, where
  // 100 gave the pixel size itself.
  EXPECT_EQ(GetRectTransform(image->GetGameObject())->SizeDelta(), Vector2(32, 16));
  image->SetSprite(nullptr);  // no sprite: white, and the size stays
  image->SetNativeSize();
  EXPECT_EQ(GetRectTransform(image->GetGameObject())->SizeDelta(), Vector2(32, 16));
  EXPECT_EQ(image->Geometry().VertexCount(), 4);
}

TEST_F(ImageTest, DrawListsAreInWorldSpaceWithGroupAlphaMultipliedDown) {
  RectTransform* popup = Element("popup", {100, 200, 400, 400});
  CanvasGroup* outer = popup->GetGameObject()->AddComponent<CanvasGroup>();
  outer->SetAlpha(0.5f);
  Image* body = ImageAt("body", {0, 0, 400, 400}, popup);
  RectTransform* inner = Element("inner", {10, 10, 100, 100}, popup);
  CanvasGroup* innerGroup = inner->GetGameObject()->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  RawImage* photo = inner->GetGameObject()->AddComponent<RawImage>();
  photo->SetColor(Color(1, 0, 0, 1));

  CanvasDrawList list;
  BuildDrawList(*canvas, list);
  // Two quads of four vertices, parent before child: 0 to 3 are the body, 4 to 7 the photo.
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_EQ(list.batches.size(), 1u);  // both untextured: one batch
  EXPECT_EQ(list.indices.size(), 12u);
  EXPECT_EQ(list.vertices[0].position, Vector3(100, 200, 0));  // canvas space is screen pixels
  // Half of 255 is 127.5, which rounds to 128.
  EXPECT_EQ(list.vertices[0].color.a, 128);
  // The inner element sits at (10, 10) inside the popup at (100, 200).
  EXPECT_EQ(list.vertices[4].position, Vector3(110, 210, 0));
  // Both groups apply: 0.5 * 0.5 * 255 = 63.75, rounded to 64.
  EXPECT_EQ(list.vertices[4].color, Color32(255, 0, 0, 64));

  innerGroup->SetIgnoreParentGroups(true);
  BuildDrawList(*canvas, list);
  // Only the inner group's own 0.5 is left.
  EXPECT_EQ(list.vertices[4].color.a, 128);
  outer->SetAlpha(0.0f);  // the body vanishes; the inner group ignores its parents
  BuildDrawList(*canvas, list);
  EXPECT_EQ(list.vertices.size(), 4u);
  body->GetGameObject()->SetActive(false);
  innerGroup->SetEnabled(false);  // a disabled group counts for nothing: back under the outer
  BuildDrawList(*canvas, list);
  EXPECT_TRUE(list.vertices.empty());

  // A clear image (a hit target) blends to no change and is left out; a faint one stays.
  outer->SetAlpha(1.0f);
  body->GetGameObject()->SetActive(true);
  photo->GetGameObject()->SetActive(false);
  body->SetColor(Color(1, 1, 1, 0));
  BuildDrawList(*canvas, list);
  EXPECT_TRUE(list.vertices.empty());
  EXPECT_TRUE(list.batches.empty());
  // An alpha of 0.01 is about 2.55 of 255, which does not round to zero, so the quad is kept.
  body->SetColor(Color(1, 1, 1, 0.01f));
  BuildDrawList(*canvas, list);
  EXPECT_EQ(list.vertices.size(), 4u);
}

// A graphic that makes its own geometry: here none at all, a pure touch area.
class TouchArea : public Graphic {
 protected:
  void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

// A graphic that makes its own geometry: a triangle over the rect.
class Wedge : public Graphic {
 protected:
  void OnPopulateMesh(VertexHelper& vh) override {
    // The rectangle is relative to the pivot, so the vertices are local and the draw list moves
    // them to world space.
    Rect r = GetRectTransform()->GetRect();
    Color32 c(GetColor());
    vh.AddVert({r.x, r.y, 0}, c, {0, 0});
    vh.AddVert({r.x + r.width * 0.5f, r.YMax(), 0}, c, {0.5f, 1});
    vh.AddVert({r.XMax(), r.y, 0}, c, {1, 0});
    vh.AddTriangle(0, 1, 2);
  }
};

TEST_F(ImageTest, GraphicsWithTheirOwnGeometryDrawItAndStayHitTargets) {
  Wedge* wedge = Element("wedge", {0, 0, 300, 300})->GetGameObject()->AddComponent<Wedge>();
  TouchArea* area =
      Element("area", {100, 100, 500, 500})->GetGameObject()->AddComponent<TouchArea>();
  CanvasDrawList list;
  BuildDrawList(*canvas, list);
  ASSERT_EQ(list.vertices.size(), 3u);  // the wedge only
  // Vertex 1 is the tip, halfway along the top edge of the 300 x 300 rectangle.
  EXPECT_EQ(list.vertices[1].position, Vector3(150, 300, 0));
  EXPECT_EQ(EventSystem::RaycastTopmost({200, 200}), area);  // invisible, yet on top
  // At height 250 the triangle spans only x 125 to 175, so x = 5 is outside the shape but inside
  // the rectangle.
  EXPECT_EQ(EventSystem::RaycastTopmost({5, 250}), wedge);   // its rect, not its shape, is hit
}

TEST_F(ImageTest, CanvasGroupsAndGraphicsFadeThroughTweens) {
  RectTransform* panel = Element("panel", {0, 0, 100, 100});
  CanvasGroup* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
  Image* image = panel->GetGameObject()->AddComponent<Image>();
  image->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
  Tweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
  Tweens::Fade(image, 0.5f, 0.5f).SetEase(Ease::Linear);
  // Half of the 0.5 s fades: the group goes from 1 to 0 and is near 0.5, the image from 1 to 0.5
  // and is near 0.75.
  host.StepSeconds(0.25);
  EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
  EXPECT_NEAR(image->GetColor().a, 0.75f, 0.02f);
  // Fading touches alpha alone and leaves the other channels exactly as set.
  EXPECT_EQ(image->GetColor().r, 0.2f);
  // The total of 0.55 s is past the end, where the values must be exact and not merely close.
  host.StepSeconds(0.3);
  EXPECT_EQ(group->Alpha(), 0.0f);
  EXPECT_EQ(image->GetColor().a, 0.5f);

  Tweens::ColorTo(image, Color(1, 1, 1, 1), 0.5f);
  GameObject* doomed = panel->GetGameObject();
  World::Current()->Destroy(doomed);
  LogCapture capture;
  host.StepSeconds(0.6);  // the tween's target is gone: dropped without a word
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace platform
