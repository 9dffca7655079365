// Rendered images compared with references: lighting, blend shapes, skinning, the skin shader's
// layers and the line renderer. Regenerate with BROWSALON_UPDATE_GOLDEN=1 after checking the
// images by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "tests/platform/render/gl_test_support.h"
#include "tests/platform/render/golden_image.h"

namespace platform {
namespace {

// The side of the target and of the pictures read from it. A reference of another size fails the
// comparison, so a change here means regenerating the references.
constexpr int kSize = 128;

// Sets up one camera and one light, with the camera drawing into an offscreen target. A test adds
// its objects, then calls Shoot once for each state it wants a picture of.
class GoldenRenderTest : public testing::GlTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, as it starts the GL context that the render target needs.
    GlTest::SetUp();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -3});
    camera_ = cameraObject->AddComponent<Camera>();
    camera_->SetMainTagged(true);
    camera_->SetFieldOfView(40);
    camera_->SetBackgroundColor(Color(0.16f, 0.17f, 0.2f, 1));
    target_ = RenderTexture::Create(kSize, kSize, 24, 4, "golden");
    camera_->SetTargetTexture(target_.get());
    GameObject* lightObject = GameObject::Create("Sun");
    lightObject->GetTransform()->SetEulerAngles({35, -30, 0});
    lightObject->AddComponent<Light>();
  }

  // Renders the scene as it stands and copies the target into a new image. ReadPixels takes its
  // pixels from the active target, so the target is made active for the copy and released
  // afterwards, which keeps later reads from picking it up.
  std::unique_ptr<Texture2D> Shoot() {
    camera_->Render();
    RenderTexture::SetActive(target_.get());
    auto image = Texture2D::Create(kSize, kSize, TextureFormat::RGB24, false, "shot");
    EXPECT_TRUE(image->ReadPixels(Rect(0, 0, kSize, kSize), 0, 0));
    RenderTexture::SetActive(nullptr);
    return image;
  }

  // The fixture owns the material, and the returned pointer stays good until the fixture is
  // destroyed. Growing the vector moves the unique_ptrs, not the materials they point to.
  Material* NewMaterial(const char* shader) {
    materials_.push_back(std::make_unique<Material>(Shader::Find(shader), shader));
    return materials_.back().get();
  }

  // Mesh and material come in as plain pointers, so the caller keeps the mesh alive until its last
  // Shoot.
  GameObject* AddMesh(Mesh* mesh, Material* material, Vector3 position = {0, 0, 0}) {
    GameObject* object = GameObject::Create("mesh");
    object->GetTransform()->SetPosition(position);
    object->AddComponent<MeshFilter>()->SetMesh(mesh);
    object->AddComponent<MeshRenderer>()->SetMaterial(material);
    return object;
  }

  // Declared first, so the host exists before SetUp creates objects and is destroyed after the
  // target and the materials.
  HeadlessHost host_{{.width = kSize, .height = kSize}};
  Camera* camera_ = nullptr;
  std::unique_ptr<RenderTexture> target_;
  std::vector<std::unique_ptr<Material>> materials_;
};

// A sphere whose blend shape "swell" pushes the upper half outward and up.
std::unique_ptr<Mesh> SwellingSphere() {
  auto mesh = Primitives::Sphere(0.8f, 48, 24);
  std::vector<Vector3> deltas;
  for (const Vector3& v : mesh->Vertices()) {
    // Vertices at or below the equator get a zero delta, yet still need an entry, since a frame
    // must have one delta per vertex. A vertex at (0.4, 0.4, 0) moves by (0.2, 0.6, 0) * 0.4 =
    // (0.08, 0.24, 0).
    const float up = std::max(v.y, 0.0f);
    deltas.push_back(Vector3(v.x * 0.5f, 0.6f, v.z * 0.5f) * up);
  }
  mesh->AddBlendShapeFrame("swell", 100, deltas, {}, {});
  return mesh;
}

// Checks of two colours, `cells` across.
std::unique_ptr<Texture2D> Checker(int size, int cells, Color32 a, Color32 b) {
  auto t = Texture2D::Create(size, size, TextureFormat::RGBA32, false, "checker");
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Integer division gives the cell number. With size 64 and 4 cells, x = 15 falls in cell 0
      // and x = 16 in cell 1. An odd sum of the two cell numbers takes colour a, so the cell at
      // (0, 0) is b.
      t->SetPixel32(x, y, ((x * cells / size + y * cells / size) % 2) ? a : b);
    }
  }
  t->Apply();
  return t;
}

TEST_F(GoldenRenderTest, LitSphere) {
  auto sphere = Primitives::Sphere(0.8f, 48, 24);
  Material* lit = NewMaterial("BrowSalon/Lit");
  lit->SetMainColor(Color(0.85f, 0.55f, 0.35f, 1));
  lit->SetFloat("_Glossiness", 0.5f);
  AddMesh(sphere.get(), lit);
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "lit_sphere"));
}

TEST_F(GoldenRenderTest, BlendShapeAtHalfAndFullWeight) {
  auto sphere = SwellingSphere();
  Material* skin = NewMaterial("BrowSalon/Skin");
  skin->SetMainColor(Color(0.93f, 0.72f, 0.6f, 1));
  GameObject* object = GameObject::Create("swelling");
  object->GetTransform()->SetPosition({0, -0.25f, 0});
  auto* renderer = object->AddComponent<SkinnedMeshRenderer>();
  renderer->SetSharedMesh(sphere.get());
  renderer->SetMaterial(skin);
  // The shape's one frame was added at weight 100, so 50 asks for half of its deltas and 100 for
  // all of them.
  renderer->SetBlendShapeWeight(0, 50);
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "blend_shape_50"));
  renderer->SetBlendShapeWeight(0, 100);
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "blend_shape_100"));
}

TEST_F(GoldenRenderTest, SkinnedMeshBakedIntoAStaticMesh) {
  // A column of rings bound to two bones; the upper bone bends the top half sideways.
  Mesh column("column");
  std::vector<Vector3> vertices;
  std::vector<BoneWeight> weights;
  std::vector<int> tris;
  const int rings = 12, around = 16;
  // Both ends are included, which gives 13 rings of 16 vertices, 208 in all, at heights from -1 to
  // 1.
  for (int r = 0; r <= rings; ++r) {
    const float y = -1.0f + 2.0f * r / rings;
    for (int a = 0; a < around; ++a) {
      const float phi = 6.2831853f * a / around;
      vertices.push_back({0.25f * std::sin(phi), y, -0.25f * std::cos(phi)});
      BoneWeight w;
      // The upper bone's share rises from 0 at y = -0.3 to 1 at y = 0.3, which spreads the bend
      // over the middle. The ring at y = 0 gets 0.5 from each bone, and the two weights add up to
      // 1 everywhere.
      const float upper = std::clamp((y + 0.3f) / 0.6f, 0.0f, 1.0f);
      w.boneIndex = {0, 1, 0, 0};
      w.weight = {1.0f - upper, upper, 0, 0};
      weights.push_back(w);
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int a = 0; a < around; ++a) {
      // The modulo joins the last vertex of a ring to its first: for a = 15, i1 is the ring's
      // vertex 0. The outer loop stops one ring early because i2 and i3 lie in the ring above.
      const int i0 = r * around + a, i1 = r * around + (a + 1) % around;
      const int i2 = i0 + around, i3 = i1 + around;
      tris.insert(tris.end(), {i0, i2, i1, i1, i2, i3});
    }
  }
  column.SetVertices(vertices);
  column.SetBoneWeights(weights);
  column.SetTriangles(tris);
  column.RecalculateNormals();
  // Make sure the faces point outward whatever the ring order gave.
  if (glm::dot(column.Normals()[0], column.Vertices()[0] - Vector3(0, -1, 0)) < 0) {
    // Vertex 0 less the centre of its ring is (0, 0, -0.25), straight outward, so a negative dot
    // product means the normals point in. Swapping two corners reverses each triangle, and the
    // normals have to be computed again from the new order.
    for (size_t i = 0; i < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
    column.SetTriangles(tris);
    column.RecalculateNormals();
  }
  // Both bind poses are the identity, as the two bones start at the body's origin. The upper half
  // therefore bends about y = 0. Their order matches the bone indices: 0 is lower, 1 is upper.
  column.SetBindposes({Matrix4x4(1.0f), glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 0))});
  GameObject* body = GameObject::Create("body");
  GameObject* lower = GameObject::Create("lower", body->GetTransform());
  GameObject* upper = GameObject::Create("upper", body->GetTransform());
  upper->GetTransform()->SetLocalEulerAngles({0, 0, -35});
  auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
  skinned->SetSharedMesh(&column);
  skinned->SetBones({lower->GetTransform(), upper->GetTransform()});
  // Disabled so that the baked copy is the one in the picture; otherwise both columns would be
  // drawn in the same place.
  skinned->SetEnabled(false);
  Mesh baked("baked");
  // The bones must be posed before this call, because the baked vertices are taken from the pose
  // of the moment.
  skinned->BakeMesh(baked);
  Material* lit = NewMaterial("BrowSalon/Lit");
  lit->SetMainColor(Color(0.4f, 0.7f, 0.9f, 1));
  AddMesh(&baked, lit);
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "skinned_baked"));
}

// The skin shader on a flat quad, each layer switched on in turn.
class SkinLayersTest : public GoldenRenderTest {
 protected:
  void SetUp() override {
    GoldenRenderTest::SetUp();
    camera_->GetTransform()->SetPosition({0, 0, -2.2f});
    quad_ = Primitives::Quad(1.6f, 1.6f);
    base_ = Checker(64, 4, Color32(236, 190, 160, 255), Color32(214, 160, 130, 255));
    makeUp_ = Texture2D::Create(64, 64, TextureFormat::RGBA32, false, "makeUp");
    detail_ = Texture2D::Create(64, 64, TextureFormat::RGBA32, false, "detail");
    painted_ = Texture2D::Create(64, 64, TextureFormat::RGBA32, false, "painted");
    normal_ = Texture2D::Create(64, 64, TextureFormat::RGBA32, false, "normal");
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Offsets from the texture's middle, from -1 to just under 1.
        const float dx = (x - 32) / 32.0f, dy = (y - 32) / 32.0f;
        // Make-up: a soft rose disc.
        const float disc = std::clamp(1.5f - 2.0f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // The disc is solid up to a radius of 0.25 (8 texels) and fades to nothing at 0.75 (24
        // texels); its alpha is the make-up's coverage.
        makeUp_->SetPixel(x, y, Color(0.85f, 0.35f, 0.45f, disc));
        // Detail: white guide strokes across the upper half (tinted by _DetailColor).
        const bool stroke = y > 36 && y < 42 && x > 8 && x < 56;
        detail_->SetPixel(x, y, stroke ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0));
        // Painted: dark hair strokes, slanted.
        const bool hair = (x + y / 2) % 9 == 0 && y > 16 && y < 30;
        // A stroke every 9 columns, moving one column left for every two rows: at y = 18 there is
        // one at x = 9, at y = 20 at x = 8.
        painted_->SetPixel(x, y, hair ? Color(0.2f, 0.12f, 0.08f, 1) : Color(0, 0, 0, 0));
        // Normal map: ridges along x.
        const float slope = std::sin(x * 0.6f) * 0.6f;
        const Vector3 n = glm::normalize(Vector3(slope, 0, 1));
        // Components from -1 to 1 are packed into colours from 0 to 1, so an untilted normal (0,
        // 0, 1) becomes (0.5, 0.5, 1).
        normal_->SetPixel(x, y, Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1));
      }
    }
    for (Texture2D* t : {makeUp_.get(), detail_.get(), painted_.get(), normal_.get()}) t->Apply();
    skin_ = NewMaterial("BrowSalon/Skin");
    skin_->SetMainTexture(base_.get());
    skin_->SetTexture("_MainTex2", makeUp_.get());
    // The make-up texture is bound from the start but faded out, so the first picture shows the
    // base alone.
    skin_->SetFloat("_MainTex2Alpha", 0.0f);
    AddMesh(quad_.get(), skin_);
  }

  std::unique_ptr<Mesh> quad_;
  // The material only observes its textures, and a destroyed one reads as none, so the fixture has
  // to hold them for the whole test.
  std::unique_ptr<Texture2D> base_, makeUp_, detail_, painted_, normal_;
  Material* skin_ = nullptr;
};

// One material carries its state from picture to picture, so the order of the steps matters: a
// layer is taken away again before the next one is judged.
TEST_F(SkinLayersTest, EachLayerOnAndOff) {
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "skin_base"));
  skin_->SetFloat("_MainTex2Alpha", 1.0f);
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "skin_makeup"));
  skin_->SetFloat("_MainTex2Alpha", 0.0f);
  skin_->SetTexture("_Detail", detail_.get());
  skin_->SetColor("_DetailColor", Color(0.35f, 0.2f, 0.1f, 1));
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "skin_detail"));
  // Until here the fade had its shader default of 1, so the picture before shows the strokes at
  // full strength.
  skin_->SetFloat("_DetailAlpha", 0.3f);
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "skin_detail_faded"));
  skin_->SetTexture("_Detail", nullptr);
  skin_->SetTexture("_Detail01", painted_.get());
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "skin_painted"));
  skin_->SetTexture("_Normal01", normal_.get());
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "skin_painted_normal"));
  // Clearing the painted layers brings back the plain base.
  skin_->SetTexture("_Detail01", nullptr);
  skin_->SetTexture("_Normal01", nullptr);
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "skin_base"));
}

// A stroke relief given as one tilt (_StrokeRelief) draws what the same tilt painted into a
// normal map by the strokes' coverage draws, soft edges included, and it does change the picture.
TEST_F(SkinLayersTest, AStrokeReliefLightsLikeTheSameTiltInANormalMap) {
  const Vector3 tilt = glm::normalize(Vector3(0.3f, 0.6f, 0.75f));
  auto strokes = Texture2D::Create(64, 64, TextureFormat::RGBA32, false, "strokes");
  auto relief = Texture2D::Create(64, 64, TextureFormat::RGBA32, false, "relief");
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Rows 21 to 43 are covered, from nothing at x = 0 to fully at x = 63, so partial coverage
      // is tested along with full.
      const float cover = y > 20 && y < 44 ? static_cast<float>(x) / 63.0f : 0.0f;
      strokes->SetPixel(x, y, Color(0.5f, 0.3f, 0.2f, cover));
      // The flat normal is blended toward the tilt by the coverage, then packed into 0 to 1. No
      // cover gives (0.5, 0.5, 1), full cover about (0.65, 0.80, 0.87).
      const Vector3 n = glm::mix(Vector3(0, 0, 1), tilt, cover) * 0.5f + 0.5f;
      relief->SetPixel(x, y, Color(n.x, n.y, n.z, 1));
    }
  }
  strokes->Apply();
  relief->Apply();
  skin_->SetTexture("_Detail01", strokes.get());
  skin_->SetTexture("_Normal01", relief.get());
  const auto mapped = Shoot();
  // The map goes before the single tilt is switched on, so this picture's relief comes from
  // _StrokeRelief alone. The vector's fourth component switches it: 1 here, 0 for the flat
  // picture.
  skin_->SetTexture("_Normal01", nullptr);
  skin_->SetVector("_StrokeRelief", Vector4(tilt, 1));
  const auto raised = Shoot();
  skin_->SetVector("_StrokeRelief", Vector4(tilt, 0));  // off
  const auto flat = Shoot();
  auto difference = [](Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  };
  int worst = 0, changed = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Color32 b = raised->GetPixel32(x, y);
      worst = std::max(worst, difference(mapped->GetPixel32(x, y), b));
      // The threshold of 4 lies above the 3 allowed between the two reliefs, so rounding of that
      // size does not pass for a visible change.
      if (difference(b, flat->GetPixel32(x, y)) > 4) ++changed;
    }
  }
  EXPECT_LE(worst, 3);  // the map's 8-bit normals against the exact tilt
  // More than 1638 of the 16384 pixels must change, or two reliefs that both did nothing would
  // pass the check above.
  EXPECT_GT(changed, kSize * kSize / 10);
}

TEST_F(GoldenRenderTest, LineRendererStripWithTaperAndGradient) {
  GameObject* object = GameObject::Create("line");
  auto* line = object->AddComponent<LineRenderer>();
  std::vector<Vector3> points;
  for (int i = 0; i <= 8; ++i) {
    // Nine points zigzag from x = -0.9 to 0.9 while the swing shrinks: y is -0.35 at the first
    // point and about -0.12 at the last, where the factor is 1 - 8/12.
    points.push_back({-0.9f + 0.225f * i, (i % 2 ? 0.35f : -0.35f) * (1.0f - i / 12.0f), 0});
  }
  line->SetPositions(points);
  line->SetStartWidth(0.12f);
  line->SetEndWidth(0.02f);
  line->SetStartColor(Color(1, 0.8f, 0.2f, 1));
  line->SetEndColor(Color(0.2f, 0.4f, 1, 1));
  line->SetMaterial(NewMaterial("BrowSalon/Sprite"));
  EXPECT_TRUE(testing::MatchesGolden(*Shoot(), "line_renderer"));
}

}  // namespace
}  // namespace platform
