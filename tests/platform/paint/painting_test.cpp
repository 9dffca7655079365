#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/host/engine.h"
#include "platform/host/headless_host.h"
#include "platform/paint/brush.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/shader.h"

namespace platform {
namespace {

constexpr int kSkinLayer = 9;
constexpr int kSize = 128;

// Keeps the pressed tool under the pointer in its plane, as the game's draggable tools do.
struct FollowPointer : Behaviour {
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void OnPointerDragged() override {
    Camera* camera = Camera::Main();
    const Vector3 position = GetTransform()->Position();
    const float depth = position.z - camera->GetTransform()->Position().z;
    const Vector2 pointer = Engine::Current()->Input().MousePosition();
    Vector3 p = camera->ScreenToWorldPoint({pointer.x, pointer.y, depth});
    GetTransform()->SetPosition({p.x, p.y, position.z});
  }
};

TEST(BrushTest, SoftRoundStampFallsOffToTheRimAndStaysInsideTheTexture) {
  auto texture = Texture2D::Create(kSize, kSize, TextureFormat::RGBA32, false);
  const Brush brush{Color(1, 0, 0, 1), 8.0f / kSize, 0.5f};
  brush.Stamp(*texture, {0.5f, 0.5f});
  // Texel 64 has its centre half a texel from the stamp's centre: full strength.
  EXPECT_FLOAT_EQ(texture->GetPixel(64, 64).a, 1.0f);
  EXPECT_FLOAT_EQ(texture->GetPixel(64, 64).r, 1.0f);
  // Between the hard core (4 texels) and the rim (8 texels) the cover falls off.
  const float mid = texture->GetPixel(70, 64).a;  // 6.5 texels out
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.6f);
  EXPECT_GT(texture->GetPixel(67, 64).a, mid);
  EXPECT_EQ(texture->GetPixel(72, 64).a, 0.0f);
  EXPECT_EQ(texture->GetPixel(64, 73).a, 0.0f);

  // A stamp over a painted texel covers it by its alpha and keeps what is beneath.
  const Brush blue{Color(0, 0, 1, 0.5f), 8.0f / kSize, 1.0f};
  blue.Stamp(*texture, {0.5f, 0.5f});
  Color over = texture->GetPixel(64, 64);
  EXPECT_NEAR(over.a, 1.0f, 1e-2f);
  EXPECT_NEAR(over.r, 0.5f, 1e-2f);
  EXPECT_NEAR(over.b, 0.5f, 1e-2f);

  // At a corner the stamp does not wrap round to the other edges; a zero radius paints nothing.
  auto corner = Texture2D::Create(kSize, kSize, TextureFormat::RGBA32, false);
  brush.Stamp(*corner, {0.0f, 0.0f});
  EXPECT_GT(corner->GetPixel(0, 0).a, 0.5f);
  EXPECT_EQ(corner->GetPixel(kSize - 1, 0).a, 0.0f);
  EXPECT_EQ(corner->GetPixel(0, kSize - 1).a, 0.0f);
  Brush none = brush;
  none.radius = 0.0f;
  none.Stamp(*corner, {0.5f, 0.5f});
  EXPECT_EQ(corner->GetPixel(64, 64).a, 0.0f);
}

// A main camera 10 units behind the origin, a 4 x 4 paintable quad at z = 0 facing it (uv
// (0, 0) at its bottom left corner (-2, -2)), and a draggable tool half a unit in front of the
// quad whose child "hitPoint" paints along +z.
class PaintingTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Camera* camera = nullptr;
  std::unique_ptr<Mesh> quadMesh = Primitives::Quad(4, 4);
  std::unique_ptr<Material> material =
      std::make_unique<Material>(Shader::Find("BrowSalon/Unlit"), "skin");
  GameObject* face = nullptr;
  PaintableTexture* paintable = nullptr;
  GameObject* tool = nullptr;
  GameObject* hitPoint = nullptr;
  Painter* painter = nullptr;
  Vector2 pointer{0, 0};

  PaintingTest() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->GetTransform()->SetPosition({0, 0, -10});
    camera = eye->AddComponent<Camera>();
    camera->SetMainTagged(true);

    face = GameObject::Create("face");
    face->SetActive(false);
    face->SetLayer(kSkinLayer);
    face->AddComponent<MeshFilter>()->SetMesh(quadMesh.get());
    face->AddComponent<MeshRenderer>()->SetMaterial(material.get());
    face->AddComponent<MeshCollider>();
    paintable = face->AddComponent<PaintableTexture>();
    paintable->Width = kSize;
    paintable->Height = kSize;
    face->SetActive(true);

    tool = GameObject::Create("knife");
    tool->GetTransform()->SetPosition({-1.5f, 0.4f, -0.5f});
    tool->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    tool->AddComponent<FollowPointer>();
    hitPoint = GameObject::Create("hitPoint", tool->GetTransform());
    hitPoint->SetActive(false);
    painter = hitPoint->AddComponent<Painter>();
    painter->BrushColor = Color(0.6f, 0.2f, 0.1f, 1.0f);
    painter->Radius = 0.02f;
    painter->MaxDistance = 1.0f;
    painter->LayerMask = 1u << kSkinLayer;
    host.Step();
  }

  // The texel under a world point of the quad.
  static Vector2 TexelOf(Vector3 world) {
    return {(world.x + 2.0f) / 4.0f * kSize, (world.y + 2.0f) / 4.0f * kSize};
  }
  float AlphaAt(int x, int y) const { return paintable->GetTexture()->GetPixel(x, y).a; }
  int PaintedTexels() const {
    int count = 0;
    for (const Color32& c : paintable->GetTexture()->GetPixels32()) count += c.a > 0 ? 1 : 0;
    return count;
  }
  void Press() {
    Vector3 s = camera->WorldToScreenPoint(tool->GetTransform()->Position());
    pointer = {s.x, s.y};
    host.PointerDown(pointer);
    host.Step();
  }
  void MoveBy(Vector2 delta) {
    pointer += delta;
    host.PointerMove(pointer);
    host.Step();
  }
};

TEST_F(PaintingTest, AFastDragLeavesAContinuousStrokeInTheTexture) {
  EXPECT_EQ(material->GetTexture("_MainTex"), paintable->GetTexture());
  EXPECT_EQ(PaintedTexels(), 0);  // nothing while the hit point is inactive
  Press();
  hitPoint->SetActive(true);  // as a step does on the first drag frame
  host.Step();
  const Vector2 start = TexelOf(tool->GetTransform()->Position());
  for (int frame = 0; frame < 5; ++frame) MoveBy({100, 0});
  const Vector2 end = TexelOf(tool->GetTransform()->Position());
  // Each frame jumps far more than the brush is wide, so unjoined stamps would be dots.
  const float brushTexels = painter->Radius * kSize;
  ASSERT_GT((end.x - start.x) / 5.0f, 4.0f * brushTexels);
  ASSERT_NEAR(end.y, start.y, 0.5f);

  const int row = static_cast<int>(start.y);
  for (int x = static_cast<int>(start.x) + 1; x < static_cast<int>(end.x); ++x) {
    ASSERT_GT(AlphaAt(x, row), 0.9f) << "gap at texel " << x;
    EXPECT_EQ(paintable->GetTexture()->GetPixel32(x, row).r, 153);
  }
  // The stroke is as wide as the brush: clean a little beyond its radius above and below it,
  // and before its start and past its end.
  const int clear = static_cast<int>(brushTexels) + 2;
  for (int x = 0; x < kSize; ++x) {
    EXPECT_EQ(AlphaAt(x, row + clear), 0.0f);
    EXPECT_EQ(AlphaAt(x, row - clear), 0.0f);
  }
  EXPECT_EQ(AlphaAt(static_cast<int>(start.x) - clear, row), 0.0f);
  EXPECT_EQ(AlphaAt(static_cast<int>(end.x) + clear, row), 0.0f);
}

TEST_F(PaintingTest, AStrokeEndsWithItsHitPointAndAStationaryBrushPaintsOnce) {
  painter->BrushColor.a = 0.5f;
  hitPoint->SetActive(true);
  host.Step(10);  // resting: one stamp, not ten
  const Vector2 a = TexelOf(tool->GetTransform()->Position());
  EXPECT_NEAR(AlphaAt(static_cast<int>(a.x), static_cast<int>(a.y)), 0.5f, 0.01f);
  EXPECT_TRUE(painter->Stroking());

  hitPoint->SetActive(false);
  EXPECT_FALSE(painter->Stroking());
  tool->GetTransform()->SetPosition({1.0f, 0.4f, -0.5f});
  host.Step();
  hitPoint->SetActive(true);
  host.Step();
  const Vector2 b = TexelOf(tool->GetTransform()->Position());
  EXPECT_GT(AlphaAt(static_cast<int>(b.x), static_cast<int>(b.y)), 0.4f);
  // No line joins the two strokes.
  EXPECT_EQ(AlphaAt(static_cast<int>((a.x + b.x) / 2), static_cast<int>(a.y)), 0.0f);

  // Off the quad the stroke ends too: coming back starts afresh without a line.
  tool->GetTransform()->SetPosition({5.0f, 0.4f, -0.5f});
  host.Step();
  EXPECT_FALSE(painter->Stroking());
}

// The left half of this quad shows the right half of the texture and the other way round, so
// the texture's middle column lies on the quad's outer edges.
TEST_F(PaintingTest, AStrokeOverATextureSeamStaysOnThePathOverTheSurface) {
  Mesh seam("seam");
  seam.SetVertices({{-2, -2, 0},
                    {-2, 2, 0},
                    {0, 2, 0},
                    {0, -2, 0},
                    {0, -2, 0},
                    {0, 2, 0},
                    {2, 2, 0},
                    {2, -2, 0}});
  seam.SetUv({{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}});
  seam.SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
  face->GetComponent<MeshFilter>()->SetMesh(&seam);
  ASSERT_TRUE(face->GetComponent<MeshCollider>()->SetSharedMesh(&seam));

  tool->GetTransform()->SetPosition({-1.0f, 0.4f, -0.5f});  // u 0.75
  hitPoint->SetActive(true);
  host.Step();
  tool->GetTransform()->SetPosition({1.0f, 0.4f, -0.5f});  // u 0.25, in one frame
  host.Step();
  const int row = static_cast<int>(0.6f * kSize);
  for (int x = 0; x < kSize; ++x) {
    const float u = (static_cast<float>(x) + 0.5f) / kSize;
    SCOPED_TRACE(u);
    if (u > 0.77f || u < 0.23f) {
      EXPECT_GT(AlphaAt(x, row), 0.9f);  // under the path
    } else if (u > 0.3f && u < 0.7f) {
      EXPECT_EQ(AlphaAt(x, row), 0.0f);  // across the seam
    }
  }
}

TEST_F(PaintingTest, DisabledTexturesTakeNoPaintAndReplacedMaterialsAreBoundAgain) {
  paintable->SetEnabled(false);
  material->SetTexture("_MainTex", nullptr);  // the owner clears the layer
  hitPoint->SetActive(true);
  host.Step(3);
  EXPECT_EQ(PaintedTexels(), 0);
  EXPECT_EQ(material->GetTexture("_MainTex"), nullptr);

  // A material instanced after the texture woke gets it with the next stroke.
  paintable->SetEnabled(true);
  auto instance = std::make_unique<Material>(*material);
  instance->SetTexture("_MainTex", nullptr);
  face->GetComponent<MeshRenderer>()->SetMaterial(instance.get());
  hitPoint->SetActive(false);
  hitPoint->SetActive(true);
  host.Step();
  EXPECT_GT(PaintedTexels(), 0);
  EXPECT_EQ(instance->GetTexture("_MainTex"), paintable->GetTexture());
}

TEST_F(PaintingTest, ALayerWithItsOwnPaintColourTakesTheBrushShapeOnly) {
  // A second layer (here in the same slot; on the face the normal map beside the colours).
  face->SetActive(false);
  auto* relief = face->AddComponent<PaintableTexture>();
  relief->Width = kSize;
  relief->Height = kSize;
  relief->UsePainterColor = false;
  relief->PaintColor = Color(0.5f, 0.5f, 1.0f, 1.0f);
  face->SetActive(true);
  hitPoint->SetActive(true);
  host.Step();
  const Vector2 at = TexelOf(tool->GetTransform()->Position());
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  EXPECT_EQ(paintable->GetTexture()->GetPixel32(x, y), Color32(153, 51, 26, 255));
  EXPECT_EQ(relief->GetTexture()->GetPixel32(x, y), Color32(128, 128, 255, 255));
}

// A blank layer that looks like its empty slot (a clear colour layer, a flat relief) stays out of
// the slot, so the shader can leave the layer out, until its first stamp; clearing takes it out
// again. A blank that differs from the empty slot (clear over a white default) is in at once.
TEST_F(PaintingTest, BlankLayersThatLookLikeTheEmptySlotStayOutOfItUntilPainted) {
  face->SetActive(false);
  auto skin = std::make_unique<Material>(Shader::Find("BrowSalon/Skin"), "skin");
  face->GetComponent<MeshRenderer>()->SetMaterial(skin.get());
  auto* strokes = face->AddComponent<PaintableTexture>();
  strokes->Slot = "_Detail01";
  auto* relief = face->AddComponent<PaintableTexture>();
  relief->Slot = "_Normal01";
  relief->BaseColor = Color(0.5f, 0.5f, 1.0f, 1.0f);
  relief->UsePainterColor = false;
  relief->PaintColor = Color(0.5f, 0.62f, 0.93f, 1.0f);
  for (PaintableTexture* layer : {strokes, relief}) layer->Width = layer->Height = kSize;
  face->SetActive(true);
  EXPECT_EQ(skin->GetTexture("_MainTex"), paintable->GetTexture());
  EXPECT_EQ(skin->GetTexture("_Detail01"), nullptr);
  EXPECT_EQ(skin->GetTexture("_Normal01"), nullptr);

  hitPoint->SetActive(true);
  host.Step();
  EXPECT_GT(PaintedTexels(), 0);
  EXPECT_EQ(skin->GetTexture("_Detail01"), strokes->GetTexture());
  EXPECT_EQ(skin->GetTexture("_Normal01"), relief->GetTexture());

  for (PaintableTexture* layer : {strokes, relief}) layer->Clear();
  EXPECT_EQ(skin->GetTexture("_Detail01"), nullptr);
  EXPECT_EQ(skin->GetTexture("_Normal01"), nullptr);
  EXPECT_EQ(skin->GetTexture("_MainTex"), paintable->GetTexture());
}

TEST_F(PaintingTest, UnusableSettingsAreReportedOnceNamingTheObject) {
  LogCapture log;
  painter->Radius = 0.0f;
  hitPoint->SetActive(true);
  host.Step(3);
  EXPECT_EQ(PaintedTexels(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Painter [hitPoint]: brush radius 0"));

  GameObject* bare = GameObject::Create("bare");
  bare->SetActive(false);
  bare->AddComponent<MeshRenderer>()->SetMaterial(material.get());
  auto* wrongSlot = bare->AddComponent<PaintableTexture>();
  wrongSlot->Slot = "_Detail01";
  bare->SetActive(true);
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "PaintableTexture [bare]: material [skin] has no texture slot [_Detail01]"));
  EXPECT_NE(wrongSlot->GetTexture(), nullptr);  // it still takes paint
  EXPECT_TRUE(wrongSlot->Stamp({0.5f, 0.5f}, Brush{}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);

  GameObject* huge = GameObject::Create("huge");
  huge->SetActive(false);
  auto* tooBig = huge->AddComponent<PaintableTexture>();
  tooBig->Width = 0;
  huge->SetActive(true);
  EXPECT_EQ(tooBig->GetTexture(), nullptr);
  EXPECT_FALSE(tooBig->Stamp({0.5f, 0.5f}, Brush{}));
}

}  // namespace
}  // namespace platform
