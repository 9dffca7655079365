// The generated content's structure: the head's size, shapes and layout, the brows' counts and
// arc, the cream layer's shell, the tools' probes, the guide lines and their marks, and that
// every registered path loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "game/content/brow_generator.h"
#include "game/content/content_library.h"
#include "game/content/cream_layer_generator.h"
#include "game/content/face_surface_asset.h"
#include "game/content/guide_line_generator.h"
#include "game/content/hair_generator.h"
#include "game/content/head_generator.h"
#include "game/content/level_looks.h"
#include "game/flow/level_data.h"
#include "game/scene/customer_look.h"
#include "game/scene/main_game_scene.h"
#include "game/sculpt/collider_cast_trigger.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace game::content {
namespace {

using platform::Resources;
using platform::Vector3;

class ContentLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterContentLibrary(); }
  void TearDown() override { Resources::UnloadAll(); }

  platform::Template* Load(const char* path) {
    platform::Template* t = Resources::Load<platform::Template>(path).Get();
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  platform::HeadlessHost host_{{.width = 540, .height = 960}};
};

TEST_F(ContentLibraryTest, EveryRegisteredPathLoadsWithoutErrors) {
  platform::LogCapture capture;
  ASSERT_GT(ContentCatalog().size(), 80u);
  for (const ContentEntry& e : ContentCatalog()) {
    bool loaded = false;
    if (e.type == "Template")
      loaded = Resources::Load<platform::Template>(e.path).Get() != nullptr;
    else if (e.type == "Mesh")
      loaded = Resources::Load<platform::Mesh>(e.path).Get() != nullptr;
    else if (e.type == "Material")
      loaded = Resources::Load<platform::Material>(e.path).Get() != nullptr;
    else if (e.type == "Texture2D")
      loaded = Resources::Load<platform::Texture2D>(e.path).Get() != nullptr;
    else if (e.type == "Sprite")
      loaded = Resources::Load<platform::Sprite>(e.path).Get() != nullptr;
    else if (e.type == "AnimationClip")
      loaded = Resources::Load<platform::AnimationClip>(e.path).Get() != nullptr;
    else if (e.type == "AnimatorController")
      loaded = Resources::Load<platform::AnimatorController>(e.path).Get() != nullptr;
    else if (e.type == "FaceSurfaceAsset")
      loaded = Resources::Load<FaceSurfaceAsset>(e.path).Get() != nullptr;
    EXPECT_TRUE(loaded) << e.type << " " << e.path;
  }
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 0);
  // Loading again hands out the cached objects.
  EXPECT_EQ(Resources::Load<platform::Mesh>("content/meshes/head").Get(),
            Resources::Load<platform::Mesh>("content/meshes/head").Get());
}

TEST_F(ContentLibraryTest, HeadBodyHasTwoSubMeshesFourShapesAndAFrontFacingLayout) {
  platform::Mesh* head = Resources::Load<platform::Mesh>("content/meshes/head").Get();
  ASSERT_NE(head, nullptr);
  EXPECT_GE(head->VertexCount(), 4000);
  EXPECT_EQ(head->SubMeshCount(), 2);
  EXPECT_TRUE(head->Validate().empty()) << head->Validate();
  for (const char* shape : {"EyesClosed", "Pain", "Angry", "Happy"}) {
    const int index = head->GetBlendShapeIndex(shape);
    ASSERT_GE(index, 0) << shape;
    std::vector<Vector3> dv, dn, dt;
    ASSERT_TRUE(head->GetBlendShapeFrameVertices(index, 0, dv, dn, dt));
    EXPECT_EQ(static_cast<int>(dv.size()), head->VertexCount());
    float largest = 0;
    for (const Vector3& d : dv) largest = std::max(largest, glm::length(d));
    EXPECT_GT(largest, 0.001f) << shape;
    EXPECT_LT(largest, 0.03f) << shape;
  }
  // Size: about 0.16 wide and 0.23 tall, the face at +z.
  const platform::Bounds& b = head->GetBounds();
  const Vector3 size = b.extents * 2.0f;
  EXPECT_NEAR(size.x, 0.16f, 0.02f);
  EXPECT_GT(size.y, 0.3f);  // with the neck
  for (const platform::Vector2& uv : head->Uv()) {
    ASSERT_GE(uv.x, 0.0f);
    ASSERT_LE(uv.x, 1.0f);
    ASSERT_GE(uv.y, 0.0f);
    ASSERT_LE(uv.y, 1.0f);
  }
  for (const Vector3& n : head->Normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
}

// The skin's textures are painted through the inverse of the layout the mesh's texture
// coordinates come from: the two must agree everywhere, over the unevenly spread lower face (the
// lips' band, the chin, the neck) as well as the eyes and the brows above it, or the painted
// lips, nostrils and lids slide off their relief.
TEST_F(ContentLibraryTest, TheHeadsTextureLayoutRoundTrips) {
  struct Direction {
    float azimuth, elevation;
  };
  for (const Direction d : {Direction{0, 0.1f},
                            {0.4f, -0.12f},
                            {0, -0.56f},
                            {0.1f, -0.65f},
                            {-0.2f, -0.73f},
                            {0.25f, -0.85f},
                            {0, -1.0f},
                            {-1.5f, -1.3f},
                            {2.5f, -1.45f},
                            {3.0f, 0.9f},
                            {-0.7f, 0.2f}}) {
    const platform::Vector2 uv = HeadUvOfAngles(d.azimuth, d.elevation);
    float azimuth = 0, elevation = 0;
    HeadAnglesOfUv(uv, azimuth, elevation);
    EXPECT_NEAR(azimuth, d.azimuth, 2e-4f) << d.azimuth << ", " << d.elevation;
    EXPECT_NEAR(elevation, d.elevation, 2e-4f) << d.azimuth << ", " << d.elevation;
  }
  // Going down the face, v falls all the way (the spread never folds the layout back).
  float last = 2;
  for (float elevation = 1.5f; elevation > -1.57f; elevation -= 0.01f) {
    const float v = HeadUvOfAngles(0.1f, elevation).y;
    EXPECT_LT(v, last) << elevation;
    last = v;
  }
}

// The classical canon the face is built to: the eyes at half the skull's height, from the crown
// (the top of the skin) to the chin (where the front of the face drops back to the neck).
TEST_F(ContentLibraryTest, TheEyesSitAtHalfTheHeadsHeight) {
  platform::Mesh* head = Resources::Load<platform::Mesh>("content/meshes/head").Get();
  ASSERT_NE(head, nullptr);
  float crown = -1;
  for (const Vector3& p : head->Vertices()) crown = std::max(crown, p.y);
  const FaceSurface& skin = Resources::Load<FaceSurfaceAsset>("content/head_surface")->Surface();
  auto front = [&](float y) {
    const auto hit = skin.At(0, y);
    EXPECT_TRUE(hit) << y;
    return hit ? hit->position.z : 0.0f;
  };
  float chinFront = -1;
  for (float y = -0.085f; y > -0.1f; y -= 0.0005f) chinFront = std::max(chinFront, front(y));
  const float neckFront = front(-0.125f);
  float chin = 0;
  for (float y = -0.085f; y > -0.125f; y -= 0.0002f) {
    chin = y;
    if (front(y) < 0.5f * (chinFront + neckFront)) break;
  }
  EXPECT_NEAR(FaceLayout::kEyeY, 0.5f * (crown + chin), 0.003f)
      << "crown " << crown << ", chin " << chin;
  std::printf("crown %.4f, chin %.4f: the eyes %.1f mm below half the head's height\n", crown, chin,
              1000 * (0.5f * (crown + chin) - FaceLayout::kEyeY));
}

TEST_F(ContentLibraryTest, BrowsSitOnTheSkinWhereTheSceneExpectsThem) {
  const FaceSurface& skin = Resources::Load<FaceSurfaceAsset>("content/head_surface")->Surface();
  for (int side : {-1, 1}) {
    const BrowPoint inner = BrowArc(0, side), outer = BrowArc(1, side), mid = BrowArc(0.6f, side);
    EXPECT_NEAR(std::abs(inner.center.x), 0.012f, 1e-4f);
    EXPECT_NEAR(std::abs(outer.center.x), 0.062f, 1e-4f);
    EXPECT_GT(mid.center.y, inner.center.y);  // arched
    EXPECT_GT(mid.center.y, outer.center.y);
    EXPECT_GT(inner.halfHeight, 2 * outer.halfHeight);  // thicker at the inner end
    // World z of the brow skin with the head at (0, -0.01, 0.46) and yaw 180.
    for (float t : {0.0f, 0.5f, 1.0f}) {
      const auto hit = skin.At(BrowArc(t, side).center.x, BrowArc(t, side).center.y);
      ASSERT_TRUE(hit) << t;
      EXPECT_GT(0.46f - hit->position.z, 0.378f);
      EXPECT_LT(0.46f - hit->position.z, 0.402f);
      // The detail overlay's texels around the brow stay inside the texture.
      EXPECT_GT(hit->uv.x, 0.05f);
      EXPECT_LT(hit->uv.x, 0.95f);
      EXPECT_GT(hit->uv.y, 0.5f);
      EXPECT_LT(hit->uv.y, 0.7f);
    }
  }
  platform::Template* head = Load("content/head");
  ASSERT_NE(head, nullptr);
  platform::Transform* root = head->Root()->GetTransform();
  struct Case {
    const char* root;
    int min, max;
  };
  for (const Case& c :
       {Case{HeadNames::kCullingRight, 20, 30}, Case{HeadNames::kCullingLeft, 2, 8},
        Case{HeadNames::kFinalRight, 60, 90}, Case{HeadNames::kFinalLeft, 60, 90}}) {
    platform::Transform* r = root->Find(c.root);
    ASSERT_NE(r, nullptr) << c.root;
    EXPECT_GE(r->ChildCount(), c.min) << c.root;
    EXPECT_LE(r->ChildCount(), c.max) << c.root;
    for (int i = 0; i < r->ChildCount(); ++i) {
      platform::GameObject* strand = r->GetChild(i)->GetGameObject();
      ASSERT_NE(strand->GetComponent<platform::Renderer>(), nullptr);
      ASSERT_NE(strand->GetComponent<platform::MeshFilter>()->GetMesh(), nullptr);
    }
  }
  // The worked brow's hairs are on head-local -x (world +x, the right of the screen).
  platform::Transform* worked = root->Find(HeadNames::kFinalRight);
  for (int i = 0; i < worked->ChildCount(); ++i)
    EXPECT_LT(worked->GetChild(i)->LocalPosition().x, -0.005f);
  auto* body = root->Find(HeadNames::kBody)->GetGameObject();
  EXPECT_EQ(body->GetComponent<platform::SkinnedMeshRenderer>()->GetMaterials().size(), 2u);
  EXPECT_NE(body->GetComponent<platform::MeshCollider>(), nullptr);
  EXPECT_NE(
      root->Find(HeadNames::kHair)->GetGameObject()->GetComponent<platform::SkinnedMeshRenderer>(),
      nullptr);
  auto* animator = head->Root()->GetComponent<platform::Animator>();
  ASSERT_NE(animator, nullptr);
  for (const char* state : {"eye_open", "eye_close", "pain", "angry", "happy"}) {
    EXPECT_NE(animator->RuntimeAnimatorController()->FindState(0, state), nullptr) << state;
  }
}

TEST_F(ContentLibraryTest, CreamLayerIsAThinShellThatThickensIntoTheSkinFrame) {
  platform::Template* cream = Load("content/cream_layer");
  ASSERT_NE(cream, nullptr);
  auto* renderer = cream->Root()->GetComponent<platform::SkinnedMeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_NE(cream->Root()->GetComponent<platform::MeshCollider>(), nullptr);
  platform::Mesh* mesh = renderer->SharedMesh();
  ASSERT_EQ(mesh->BlendShapeCount(), 1);
  std::vector<Vector3> dv, dn, dt;
  ASSERT_TRUE(mesh->GetBlendShapeFrameVertices(0, 0, dv, dn, dt));
  ASSERT_EQ(static_cast<int>(dv.size()), mesh->VertexCount());
  // Local +y is world +z (into the skin): thickening moves toward the camera, along local -y.
  const platform::Quaternion r = cream->Root()->GetTransform()->LocalRotation();
  EXPECT_NEAR((r * Vector3(0, 1, 0)).z, 1.0f, 1e-4f);
  float thickest = 0;
  for (const Vector3& d : dv) {
    const Vector3 world = r * d * CreamLayout::kScale;
    thickest = std::max(thickest, -world.z);
  }
  EXPECT_GT(thickest, 0.002f);
  EXPECT_LT(thickest, 0.0032f);
  // Every triangle has area (a folded rim would leave the sculpting nothing to shape).
  const std::vector<int> triangles = mesh->Triangles();
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vector3& a = mesh->Vertices()[static_cast<size_t>(triangles[t])];
    const Vector3 e1 = mesh->Vertices()[static_cast<size_t>(triangles[t + 1])] - a;
    const Vector3 e2 = mesh->Vertices()[static_cast<size_t>(triangles[t + 2])] - a;
    ASSERT_GT(glm::length(glm::cross(e1, e2)), 1e-4f * glm::length(e1) * glm::length(e2))
        << "triangle " << t / 3;
  }
  // Placed at the entry point, the shell covers the worked brow on the right of the screen.
  float minX = 1, maxX = -1;
  for (const Vector3& v : mesh->Vertices()) {
    const Vector3 world =
        Vector3(CreamLayout::kEntryX, CreamLayout::kEntryY, CreamLayout::kEntryZ) +
        r * v * CreamLayout::kScale;
    minX = std::min(minX, world.x);
    maxX = std::max(maxX, world.x);
    EXPECT_GT(world.z, 0.37f);
    EXPECT_LT(world.z, 0.41f);
  }
  EXPECT_LT(minX, 0.012f);
  EXPECT_GT(maxX, 0.06f);
}

TEST_F(ContentLibraryTest, ToolsHaveProbesIntoTheSkinAndTheRightSize) {
  struct Case {
    const char* path;
    Vector3 euler;
  };
  for (const Case& c :
       {Case{"content/tools/razor", {0, 0, 0}}, Case{"content/tools/knife", {0, 0, 0}},
        Case{"content/tools/pencil", {-160, 0, 0}}, Case{"content/tools/sponge", {0, 0, 0}},
        Case{"content/tools/guide_pen", {0, 0, 0}}}) {
    platform::Template* tool = Load(c.path);
    ASSERT_NE(tool, nullptr);
    platform::Transform* root = tool->Root()->GetTransform();
    root->SetLocalEulerAngles(c.euler);
    platform::Transform* probe = root->Find("probe");
    ASSERT_NE(probe, nullptr) << c.path;
    EXPECT_NEAR(probe->Forward().z, 1.0f, 1e-3f) << c.path;
    platform::Mesh* mesh = tool->Root()->GetComponent<platform::MeshFilter>()->GetMesh();
    ASSERT_NE(mesh, nullptr);
    const Vector3 size = mesh->GetBounds().extents * 2.0f;
    const float length = std::max({size.x, size.y, size.z});
    EXPECT_GE(glm::length(size), 0.08f) << c.path;
    EXPECT_LE(length, 0.12f) << c.path;
  }
  EXPECT_NE(Load("content/tools/razor")
                ->Root()
                ->GetTransform()
                ->Find("probe")
                ->GetGameObject()
                ->GetComponent<platform::BoxCollider>(),
            nullptr);
  EXPECT_NE(Load("content/tools/knife")->Root()->GetTransform()->Find("head"), nullptr);
  platform::Transform* hands = Load("content/hands")->Root()->GetTransform();
  EXPECT_NE(hands->Find("LeftHand"), nullptr);
  EXPECT_NE(hands->Find("RightHand"), nullptr);
  EXPECT_NE(Load("content/puff")->Root()->GetComponent<platform::ParticleSystem>(), nullptr);
}

// A shaved hair leaves a quick spray of fine specks at the blade. Specks that spread wide, grow as
// they fade or linger read as pale smudges lying on the skin around the cut instead.
TEST_F(ContentLibraryTest, TheShavingPuffIsABriefSprayOfFineSpecksAtTheCut) {
  platform::GameObject* cameraObject = platform::GameObject::Create("Camera");
  cameraObject->GetTransform()->SetPosition({0, 0, -0.39f});
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  platform::GameObject* puff = platform::Instantiate(Load("content/puff"));
  ASSERT_NE(puff, nullptr);
  auto* particles = puff->GetComponent<platform::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_GE(particles->ParticleCount(), 8);
  float widest = 0, farthest = 0;
  for (int frame = 0; frame < 60 && particles->ParticleCount() > 0; ++frame) {
    std::vector<platform::DrawItem> draws;
    particles->CollectDraws(*camera, draws);
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vector3>& corners = draws[0].mesh->Vertices();
    for (size_t q = 0; q + 3 < corners.size(); q += 4) {
      widest = std::max(widest, glm::length(corners[q + 2] - corners[q]) / std::sqrt(2.0f));
      farthest = std::max(farthest, glm::length((corners[q] + corners[q + 2]) * 0.5f));
    }
    host_.Step();
  }
  EXPECT_LE(widest, 0.003f);
  EXPECT_LE(farthest, 0.01f);
  host_.StepSeconds(0.4);
  EXPECT_EQ(particles->ParticleCount(), 0);
}

// The razor rides its own hover in front of the skin and shaves with a forward sweep of its probe
// box, which does not report what the box already overlaps where it starts. So the box must lie
// wholly in front of a stray hair standing on the skin below, or the hairs right under the blade
// are never cut. A stray hair stands well under a millimetre proud of the skin.
TEST_F(ContentLibraryTest, TheRazorsBladeSweepsOntoAHairStandingOnTheSkinBelowIt) {
  platform::GameObject* razor = platform::Instantiate(Load("content/tools/razor"));
  ASSERT_NE(razor, nullptr);
  razor->SetActive(false);
  platform::Transform* probe = razor->GetTransform()->Find("probe");
  ASSERT_NE(probe, nullptr);
  auto* cast = probe->GetGameObject()->AddComponent<ColliderCastTrigger>();
  cast->m_castType = CastType::Box;
  cast->m_layerMask = 1u << MainGameScene::kHairLayer;
  razor->SetActive(true);

  const float skin = -MainGameScene::kRazorHover;  // the razor's origin hovers at z 0
  constexpr float kProud = 0.001f;
  platform::GameObject* hair = platform::GameObject::Create("stray hair");
  hair->SetLayer(MainGameScene::kHairLayer);
  hair->GetTransform()->SetPosition({0.0f, 0.0f, skin - kProud * 0.5f});
  hair->AddComponent<platform::BoxCollider>()->SetSize({0.0027f, 0.0024f, kProud});

  platform::RaycastHit hit;
  ASSERT_TRUE(cast->CastCollider(hit)) << "the blade overlaps the hair under it";
  EXPECT_EQ(hit.collider->GetGameObject(), hair);
}

TEST_F(ContentLibraryTest, GuideLinesHaveStrokesAndOneSoftMarkEach) {
  platform::Template* lines = Load("content/guide_lines/right");
  ASSERT_NE(lines, nullptr);
  platform::Transform* normal = lines->Root()->GetTransform()->Find("Normal");
  platform::Transform* real = lines->Root()->GetTransform()->Find("Real");
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_NE(lines->Root()->GetTransform()->Find("Control"), nullptr);
  EXPECT_EQ(normal->ChildCount(), kGuideStrokeCount);
  EXPECT_EQ(real->ChildCount(), kGuideStrokeCount);
  for (int k = 0; k < kGuideStrokeCount; ++k) {
    EXPECT_EQ(real->GetChild(k)->ChildCount(), 2);
    EXPECT_NE(normal->GetChild(k)->GetGameObject()->GetComponent<platform::LineRenderer>(),
              nullptr);
    auto* mark =
        Resources::Load<platform::Texture2D>("textures/guide_marks/right_" + std::to_string(k))
            .Get();
    ASSERT_NE(mark, nullptr);
    EXPECT_LE(mark->Width(), 512);
    EXPECT_LE(mark->Height(), 512);
    int opaque = 0, soft = 0;
    for (const platform::Color32& c : mark->GetPixels32()) {
      if (c.a > 200)
        ++opaque;
      else if (c.a > 0)
        ++soft;
    }
    EXPECT_GT(opaque, 40) << k;
    EXPECT_GT(soft, opaque / 2) << k;
    EXPECT_LT(opaque + soft, 512 * 512 / 50) << k;
  }
}

// Edges of a sub-mesh's triangles, with vertices welded by position (the grids repeat their seam
// and pole vertices); degenerate triangles are skipped. The mesh is closed where every edge
// borders exactly two triangles.
int OpenEdges(const platform::Mesh& mesh, int subMesh, bool skipLashes = false,
              bool skipHairCards = false) {
  // Vertices within a micrometre are one: each lands in a 2 micrometre cell, and a match is
  // looked for in the neighbouring cells too, so two copies of a seam's vertex that straddle a
  // cell's border still weld.
  std::map<std::tuple<int, int, int>, std::vector<int>> cells;
  std::vector<Vector3> weldedAt;
  auto id = [&](int vertex) {
    const Vector3 p = mesh.Vertices()[static_cast<size_t>(vertex)];
    const int cx = static_cast<int>(std::lround(p.x * 5e5f)),
              cy = static_cast<int>(std::lround(p.y * 5e5f)),
              cz = static_cast<int>(std::lround(p.z * 5e5f));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const auto found = cells.find({cx + dx, cy + dy, cz + dz});
          if (found == cells.end()) continue;
          for (int w : found->second)
            if (glm::length(weldedAt[static_cast<size_t>(w)] - p) < 1e-6f) return w;
        }
    weldedAt.push_back(p);
    cells[{cx, cy, cz}].push_back(static_cast<int>(weldedAt.size()) - 1);
    return static_cast<int>(weldedAt.size()) - 1;
  };
  std::map<std::pair<int, int>, int> edges;
  const std::vector<int>& tris = mesh.GetTriangles(subMesh);
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    // The lashes are open cards on the eyes' sub-mesh, in the eye texture's corner.
    const platform::Vector2 uv = mesh.Uv()[static_cast<size_t>(tris[t])];
    if (skipLashes && uv.x < 0.06f && uv.y < 0.06f) continue;
    // The hair's loose cards and coils are open strips over its shell, in the texture's upper
    // half.
    if (skipHairCards && uv.y > 0.5f) continue;
    const int a = id(tris[t]), b = id(tris[t + 1]), c = id(tris[t + 2]);
    if (a == b || b == c || a == c) continue;
    for (auto [u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
      ++edges[{std::min(u, v), std::max(u, v)}];
  }
  int open = 0;
  for (const auto& [edge, count] : edges) open += count == 2 ? 0 : 1;
  return open;
}

// Perceived lightness of a tone (OKLab's L, from linear-light sRGB).
float Lightness(const platform::Color& c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return 0.2104542553f * l + 0.7936177850f * m - 0.0040720894f * s;
}

TEST_F(ContentLibraryTest, TwelveCustomersDifferFromVeryLightToDeep) {
  const auto& looks = LevelLooks();
  ASSERT_GE(looks.size(), 12u);
  std::set<HairStyle> styles;
  std::set<BrowState> states;
  int deep = 0;
  float lightest = 0;
  for (size_t i = 0; i < looks.size(); ++i) {
    const LevelLook& a = looks[i];
    SCOPED_TRACE(a.customer);
    styles.insert(a.hairStyle);
    states.insert(a.browState);
    lightest = std::max(lightest, Lightness(a.skinTone));
    deep += Lightness(a.skinTone) < 0.45f ? 1 : 0;
    for (size_t j = 0; j < i; ++j) {
      const LevelLook& b = looks[j];
      const bool sameTone = std::abs(Lightness(a.skinTone) - Lightness(b.skinTone)) < 0.01f;
      EXPECT_FALSE(sameTone && a.hairStyle == b.hairStyle && a.browState == b.browState)
          << "shares skin tone, hair style and brow state with " << b.customer;
    }
    const int level = static_cast<int>(i) + 1;
    platform::Material* skin = Resources::Load<platform::Material>(SkinMaterialPath(level)).Get();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetShader()->Name(), "BrowSalon/Skin");
    EXPECT_NE(skin->GetTexture("_MainTex"), nullptr);
    platform::Material* brow = Resources::Load<platform::Material>(BrowMaterialPath(level)).Get();
    ASSERT_NE(brow, nullptr);
    EXPECT_EQ(brow->GetShader()->Name(), "BrowSalon/EyebrowStrand");
    EXPECT_NE(Resources::Load<platform::Material>(HairMaterialPath(level)).Get(), nullptr);
    EXPECT_NE(Resources::Load<platform::Sprite>(TargetSpritePath(level)).Get(), nullptr);
    EXPECT_EQ(CustomerOfPath(HairMaterialPath(level)), level);
    // The panel holds a pigment near her own brow colour (OKLab lightness within 0.2).
    float nearest = 1;
    for (const Pigment& pigment : Pigments())
      nearest = std::min(nearest, std::abs(Lightness(pigment.color) - Lightness(a.browColor)));
    EXPECT_LT(nearest, 0.2f);
  }
  EXPECT_GT(lightest, 0.88f) << "no very light skin";
  EXPECT_GE(deep, 3) << "fewer than three deep skin tones";
  EXPECT_EQ(styles.size(), 4u) << "bob, long, bun and curls";
  EXPECT_EQ(states.size(), 4u) << "sparse, bushy, uneven and over-plucked";
  EXPECT_EQ(CustomerOfPath("materials/hair_13"), 0);
  EXPECT_EQ(CustomerOfPath("materials/hair"), 0);
  for (int i = 1; i <= kShimmerPigmentIndex; ++i) {
    EXPECT_NE(Resources::Load<platform::Sprite>("sprites/pigment_" + std::to_string(i)).Get(),
              nullptr);
  }
  EXPECT_EQ(Pigments()[3].color.r, 0.0f);
  EXPECT_STREQ(Pigments()[3].name, "Ebony");
}

// Every level record dresses the head as its customer: her hair style's closed shell, a closed
// skin and closed eyes, the four expressions and the face's states, the cape, and her brows as
// her state leaves them (the over-plucked and uneven lack strands, the bushy carry long hairs).
TEST_F(ContentLibraryTest, EveryCustomersHeadIsClosedAnimatedAndDressedForHerState) {
  LevelConfig::Register();
  const platform::Handle<LevelConfig> config = LevelConfig::Load();
  ASSERT_TRUE(config);
  ASSERT_GE(config->LevelDatas.size(), 12u);
  platform::Mesh* body = Resources::Load<platform::Mesh>("content/meshes/head").Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(OpenEdges(*body, 0), 0) << "the skin has holes";
  EXPECT_EQ(OpenEdges(*body, 1, true), 0) << "the eyeballs have holes";
  for (size_t i = 0; i < config->LevelDatas.size(); ++i) {
    const LevelData& record = config->LevelDatas[i];
    const int customer = CustomerOfPath(record.HairMaterial.Path());
    SCOPED_TRACE("record " + std::to_string(i) + " " + record.HairMaterial.Path());
    ASSERT_GT(customer, 0);
    EXPECT_EQ(CustomerOfPath(record.EyebrowMaterial.Path()), customer);
    EXPECT_EQ(CustomerOfPath(record.SkinMaterial.Path()), customer);
    const LevelLook& look = LevelLooks()[static_cast<size_t>(customer - 1)];
    platform::GameObject* head = platform::Instantiate(Load("content/head"));
    ASSERT_NE(head, nullptr);
    auto* look_ = head->AddComponent<CustomerLook>();
    auto child = [&](const char* name) { return head->GetTransform()->Find(name); };
    look_->Hair =
        child(HeadNames::kHair)->GetGameObject()->GetComponent<platform::SkinnedMeshRenderer>();
    look_->StrayRoots = {child(HeadNames::kCullingRight), child(HeadNames::kCullingLeft)};
    look_->FinalRoots = {child(HeadNames::kFinalRight), child(HeadNames::kFinalLeft)};
    look_->Apply(record);
    const platform::Mesh* hair = look_->Hair->SharedMesh();
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair, Resources::Load<platform::Mesh>(HairMeshPath(look.hairStyle)).Get());
    // The shell is whole before the parts no camera sees are left out (a picture test checks
    // that leaving them out shows the same).
    EXPECT_EQ(OpenEdges(*BuildHairMesh(look.hairStyle, HairParts::All), 0, false, true), 0)
        << ToText(look.hairStyle) << " hair has holes";
    const std::vector<int>& hairTriangles = hair->GetTriangles(0);
    const auto loose = std::count_if(hairTriangles.begin(), hairTriangles.end(), [&](int v) {
      return hair->Uv()[static_cast<size_t>(v)].y > 0.5f;
    });
    EXPECT_GT(loose, 3 * 4000) << "no loose hair over the " << ToText(look.hairStyle) << " shell";
    auto* renderer =
        child(HeadNames::kBody)->GetGameObject()->GetComponent<platform::SkinnedMeshRenderer>();
    for (const char* shape : {"EyesClosed", "Pain", "Angry", "Happy"})
      EXPECT_GE(renderer->SharedMesh()->GetBlendShapeIndex(shape), 0) << shape;
    auto* animator = head->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* state :
         {"idle", "eye_open", "eye_close", "eyes_shut", "pain", "angry", "happy"})
      EXPECT_NE(animator->RuntimeAnimatorController()->FindState(0, state), nullptr) << state;
    ASSERT_NE(child(HeadNames::kCape), nullptr);
    // The brows as she arrives.
    auto shown = [&](const char* root) {
      int count = 0;
      platform::Transform* t = child(root);
      for (int k = 0; k < t->ChildCount(); ++k)
        count += t->GetChild(k)->GetGameObject()->ActiveSelf();
      return count;
    };
    const int worked = shown(HeadNames::kFinalRight), other = shown(HeadNames::kFinalLeft);
    switch (look.browState) {
      case BrowState::Sparse:
      case BrowState::Bushy:
        EXPECT_EQ(worked, BrowCounts::kFinalPerBrow);
        EXPECT_EQ(other, BrowCounts::kFinalPerBrow);
        break;
      case BrowState::Uneven:
        EXPECT_LT(worked, other * 3 / 4) << "the two brows look alike";
        break;
      case BrowState::OverPlucked:
        EXPECT_LT(worked, BrowCounts::kFinalPerBrow * 2 / 3);
        EXPECT_LT(other, BrowCounts::kFinalPerBrow * 2 / 3);
        break;
    }
    const float strayScale = child(HeadNames::kCullingRight)->GetChild(0)->LocalScale().x;
    if (look.browState == BrowState::Bushy) {
      EXPECT_GT(strayScale, 1.2f);
    }
    platform::DestroyImmediate(head);
  }
}

// The face's states drive the body's shapes, and the transitions leave the face in a sensible
// resting state: a wince ends with the eyes held shut, opening the eyes returns to the idle blink.
TEST_F(ContentLibraryTest, FaceAnimatorPlaysTheExpressionsAndTransitions) {
  platform::GameObject* head = platform::Instantiate(Load("content/head"));
  ASSERT_NE(head, nullptr);
  auto* animator = head->GetComponent<platform::Animator>();
  auto* body = head->GetTransform()
                   ->Find(HeadNames::kBody)
                   ->GetGameObject()
                   ->GetComponent<platform::SkinnedMeshRenderer>();
  auto weight = [&](const char* shape) {
    return body->GetBlendShapeWeight(body->SharedMesh()->GetBlendShapeIndex(shape));
  };
  host_.Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_FLOAT_EQ(weight("EyesClosed"), 0);
  animator->Play("eye_close", 0, 0);
  host_.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(weight("EyesClosed"), 100);
  animator->Play("pain", 0, 0);
  host_.StepSeconds(0.2);
  EXPECT_GT(weight("Pain"), 90);
  host_.StepSeconds(0.7);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("eyes_shut"));
  EXPECT_FLOAT_EQ(weight("Pain"), 0);
  EXPECT_FLOAT_EQ(weight("EyesClosed"), 100);
  animator->Play("eye_open", 0, 0);
  host_.StepSeconds(0.4);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_FLOAT_EQ(weight("EyesClosed"), 0);
  struct Case {
    const char* state;
    const char* shape;
  };
  for (const Case& c : {Case{"happy", "Happy"}, Case{"angry", "Angry"}}) {
    animator->Play(c.state, 0, 0);
    host_.StepSeconds(1.0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.state));
    EXPECT_FLOAT_EQ(weight(c.shape), 100) << c.state;
  }
  EXPECT_FLOAT_EQ(weight("Happy"), 0);  // angry clears the smile
}

}  // namespace
}  // namespace game::content
