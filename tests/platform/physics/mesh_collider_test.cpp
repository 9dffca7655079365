#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/core/log.h"
#include "platform/physics/mesh_shape.h"
#include "platform/render/mesh.h"

namespace platform::testing {
namespace {

constexpr Vector3 kForward{0, 0, 1};

using MeshColliderTest = PhysicsScene;

// A flat grid of 48 x 48 cells over [-4, 4] in x and y, facing -z: big enough for many subtrees
// of the tree.
TriangleMeshData Grid() {
  constexpr int kCells = 48;
  TriangleMeshData grid;
  for (int y = 0; y <= kCells; ++y) {
    for (int x = 0; x <= kCells; ++x) {
      grid.positions.push_back({-4.0f + 8.0f * x / kCells, -4.0f + 8.0f * y / kCells, 0.0f});
    }
  }
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) {
      const int a = y * (kCells + 1) + x, b = a + kCells + 1;
      grid.triangles.insert(grid.triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }
  return grid;
}

TEST_F(MeshColliderTest, HitsNameTheTriangleAndTheTextureCoordinate) {
  MeshCollider* quad = MeshQuad("quad", {0, 0, 5});
  struct Case {
    Vector2 at;
    int triangle;
    Vector2 uv;
  };
  // Triangle 0 is the upper-left half (y > x), triangle 1 the lower-right.
  const Case cases[] = {{{-0.5f, 0.5f}, 0, {0.25f, 0.75f}},
                        {{0.5f, -0.5f}, 1, {0.75f, 0.25f}},
                        {{-0.9f, 0.2f}, 0, {0.05f, 0.6f}},
                        {{0.6f, 0.1f}, 1, {0.8f, 0.55f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
    auto hit = Physics::Raycast({c.at.x, c.at.y, 0}, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), quad);
    EXPECT_EQ(hit->triangleIndex, c.triangle);
    EXPECT_NEAR(hit->textureCoord.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(hit->textureCoord.y, c.uv.y, 1e-5f);
    Vector3 b = hit->barycentricCoordinate;
    EXPECT_NEAR(b.x + b.y + b.z, 1.0f, 1e-5f);
    ExpectNear(hit->point, {c.at.x, c.at.y, 5});
  }
  // Primitives report neither.
  Box("box", {5, 0, 5});
  auto boxHit = Physics::Raycast({5, 0, 0}, kForward);
  ASSERT_TRUE(boxHit);
  EXPECT_EQ(boxHit->triangleIndex, -1);
  EXPECT_EQ(boxHit->textureCoord, Vector2(0, 0));
}

TEST_F(MeshColliderTest, FollowsItsObjectsPoseAndScale) {
  MeshCollider* quad = MeshQuad("quad", {0, 0, 5});
  Transform* t = quad->GetTransform();
  t->SetLocalScale({2, 1, 1});
  auto hit = Physics::Raycast({1.5f, 0.2f, 0}, kForward);  // local (0.75, 0.2)
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->triangleIndex, 1);
  EXPECT_NEAR(hit->textureCoord.x, 0.875f, 1e-5f);
  EXPECT_NEAR(hit->textureCoord.y, 0.6f, 1e-5f);

  // Turned to face +x: a ray along -x meets its front.
  t->SetLocalScale({1, 1, 1});
  t->SetEulerAngles({0, -90, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
  hit = Physics::Raycast({10, 0, 5}, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
  ExpectNear(hit->normal, {1, 0, 0});

  // A long ray keeps its precision.
  t->SetEulerAngles({0, 0, 0});
  hit = Physics::Raycast({0.1f, 0.1f, -99995.0f}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, 5.0f, 1e-2f);
}

TEST_F(MeshColliderTest, BackFacesAreHitOnlyWhenAskedFor) {
  MeshQuad("quad", {0, 0, 5});
  EXPECT_FALSE(Physics::Raycast({0.2f, 0.1f, 10}, -kForward));
  Physics::SetQueriesHitBackfaces(true);
  auto hit = Physics::Raycast({0.2f, 0.1f, 10}, -kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-5f);
  ExpectNear(hit->normal, {0, 0, 1});  // facing back along the ray
}

TEST_F(MeshColliderTest, MovedVerticesRefitTheTreeAndNewTrianglesRebuildIt) {
  MeshCollider* mesh = MeshQuad("quad", {0, 0, 5}, 2.0f);
  EXPECT_EQ(mesh->BuildCount(), 1);
  const Vector3 far{3, 0.5f, 0};
  EXPECT_FALSE(Physics::Raycast(far, kForward));
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, kForward));

  // The same triangles over moved vertices: wider, and pushed back by 2.
  TriangleMeshData wide = Quad(8.0f);
  for (Vector3& p : wide.positions) p.z += 2;
  const Vector3* before = mesh->Shape()->Positions().data();
  ASSERT_TRUE(mesh->SetTriangles(wide));
  EXPECT_EQ(mesh->RefitCount(), 1);
  EXPECT_EQ(mesh->BuildCount(), 1);
  EXPECT_EQ(mesh->Shape()->Positions().data(), before);  // Bullet still points at this array
  auto hit = Physics::Raycast(far, kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.0f, 1e-4f);
  EXPECT_NEAR(Physics::Raycast({0, 0.5f, 0}, kForward)->distance, 7.0f, 1e-4f);

  // Other triangles: a new shape (one triangle only).
  TriangleMeshData half = wide;
  half.triangles = {0, 1, 2};
  ASSERT_TRUE(mesh->SetTriangles(half));
  EXPECT_EQ(mesh->BuildCount(), 2);
  EXPECT_FALSE(Physics::Raycast(far, kForward));  // (3, 0.5) was in the removed half
  EXPECT_TRUE(Physics::Raycast({-3, 0.5f, 0}, kForward));

  mesh->ClearTriangles();
  EXPECT_FALSE(Physics::Raycast({-3, 0.5f, 0}, kForward));
  ASSERT_TRUE(mesh->SetTriangles(Quad()));
  EXPECT_TRUE(Physics::Raycast({0, 0.5f, 0}, kForward));
}

// A grid big enough for many subtrees of the tree. Moving a patch of it refits only the parts
// around the patch; every ray then sees what a shape built anew from the same vertices sees,
// inside the patch, at its edges and far from it, and again after moving the patch back.
TEST_F(MeshColliderTest, APatchOfMovedVerticesHitsLikeAShapeBuiltAnew) {
  const TriangleMeshData grid = Grid();
  MeshCollider* refitted = Object("refitted", {0, 0, 5})->AddComponent<MeshCollider>();
  ASSERT_TRUE(refitted->SetTriangles(grid));
  MeshCollider* fresh = Object("fresh", {20, 0, 5})->AddComponent<MeshCollider>();

  auto compare = [&](const TriangleMeshData& data) {
    ASSERT_TRUE(refitted->SetTriangles(data));
    fresh->ClearTriangles();
    ASSERT_TRUE(fresh->SetTriangles(data));
    for (float y = -3.9f; y < 4.0f; y += 0.37f) {
      for (float x = -3.9f; x < 4.0f; x += 0.37f) {
        auto a = Physics::Raycast({x, y, 0}, kForward, 10.0f);
        auto b = Physics::Raycast({x + 20, y, 0}, kForward, 10.0f);
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b)) << x << ", " << y;
        if (a) {
          EXPECT_NEAR(a->distance, b->distance, 1e-4f) << x << ", " << y;
        }
      }
    }
  };
  TriangleMeshData patch = grid;
  for (Vector3& p : patch.positions) {
    if (p.x > 0.5f && p.x < 2.0f && p.y > -1.0f && p.y < 0.5f) p.z = -0.6f;  // toward the rays
  }
  compare(patch);
  EXPECT_EQ(refitted->BuildCount(), 1);
  EXPECT_NEAR(Physics::Raycast({1.2f, -0.2f, 0}, kForward)->distance, 4.4f, 1e-4f);
  compare(grid);
  EXPECT_NEAR(Physics::Raycast({1.2f, -0.2f, 0}, kForward)->distance, 5.0f, 1e-4f);
  EXPECT_EQ(refitted->BuildCount(), 1);
}

// Moving the vertices alone (the triangles and uv kept) hits as a shape built anew from the same
// vertices does: a patch moved toward the rays, the whole grid pushed out of the box the tree
// was quantized over, and back into it. Unusable positions are refused and the shape stays.
TEST_F(MeshColliderTest, MovedVerticesAloneHitLikeAShapeBuiltAnew) {
  const TriangleMeshData grid = Grid();
  MeshCollider* moved = Object("moved", {0, 0, 5})->AddComponent<MeshCollider>();
  ASSERT_TRUE(moved->SetTriangles(grid));
  MeshCollider* fresh = Object("fresh", {20, 0, 5})->AddComponent<MeshCollider>();
  auto moveTo = [&](std::vector<Vector3> positions) {
    ASSERT_TRUE(moved->MoveVertices(positions));
    TriangleMeshData data = grid;
    data.positions = positions;
    fresh->ClearTriangles();
    ASSERT_TRUE(fresh->SetTriangles(data));
    for (float y = -3.9f; y < 4.0f; y += 0.37f) {
      for (float x = -3.9f; x < 4.0f; x += 0.37f) {
        auto a = Physics::Raycast({x, y, 0}, kForward, 20.0f);
        auto b = Physics::Raycast({x + 20, y, 0}, kForward, 20.0f);
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b)) << x << ", " << y;
        if (a) {
          EXPECT_NEAR(a->distance, b->distance, 1e-4f) << x << ", " << y;
          EXPECT_EQ(a->triangleIndex, b->triangleIndex) << x << ", " << y;
          EXPECT_NEAR(a->textureCoord.x, b->textureCoord.x, 1e-5f) << x << ", " << y;
        }
      }
    }
  };
  std::vector<Vector3> patch = grid.positions;
  for (Vector3& p : patch) {
    if (p.x > 0.5f && p.x < 2.0f && p.y > -1.0f && p.y < 0.5f) p.z = -0.6f;
  }
  moveTo(patch);
  EXPECT_NEAR(Physics::Raycast({1.2f, -0.2f, 0}, kForward)->distance, 4.4f, 1e-4f);
  std::vector<Vector3> pushed = grid.positions;
  for (Vector3& p : pushed) p.z += 1.0f;  // past the margin of the box the tree has
  moveTo(pushed);
  EXPECT_NEAR(Physics::Raycast({1.2f, -0.2f, 0}, kForward)->distance, 6.0f, 1e-4f);
  moveTo(patch);
  moveTo(grid.positions);
  EXPECT_NEAR(Physics::Raycast({1.2f, -0.2f, 0}, kForward)->distance, 5.0f, 1e-4f);
  EXPECT_EQ(moved->BuildCount(), 1);
  EXPECT_EQ(moved->RefitCount(), 4);

  std::vector<Vector3> nan = grid.positions;
  nan[7].y = NAN;
  const struct {
    const char* name;
    std::vector<Vector3> positions;
    const char* message;
  } refused[] = {{"one short", std::vector<Vector3>(grid.positions.size() - 1), "2400 positions"},
                 {"not finite", nan, "vertex 7 is not finite"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    EXPECT_FALSE(moved->MoveVertices(c.positions));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "[moved]"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message));
    EXPECT_NEAR(Physics::Raycast({1.2f, -0.2f, 0}, kForward)->distance, 5.0f, 1e-4f);
  }
  MeshCollider* empty = Object("empty", {0, 0, 9})->AddComponent<MeshCollider>();
  LogCapture capture;
  EXPECT_FALSE(empty->MoveVertices(grid.positions));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no triangles to move"));
  EXPECT_EQ(moved->RefitCount(), 4);
}

// Vertices moved a little past the outline the tree was built over (inside its quantization
// box, so the tree is refitted rather than requantized) are found by every ray: rays along z
// beside the old edge and rays along x in front of the old plane, each case comparing the
// refitted grid with a grid built anew from the same vertices, then moving back.
TEST_F(MeshColliderTest, VerticesMovedPastTheOldOutlineAreHit) {
  const TriangleMeshData grid = Grid();
  MeshCollider* moved = Object("moved", {0, 0, 5})->AddComponent<MeshCollider>();
  ASSERT_TRUE(moved->SetTriangles(grid));
  MeshCollider* fresh = Object("fresh", {0, 0, 25})->AddComponent<MeshCollider>();
  struct Case {
    const char* name;
    std::function<void(Vector3&)> move;
    Vector3 from;       // in the moved grid's space; the fresh grid lies 20 further along z
    Vector3 direction;  // a ray that only the moved vertices can stop
  };
  const Case cases[] = {
      {"right edge out along x",
       [](Vector3& p) {
         if (p.x > 3.9f) p.x = 4.5f;
       },
       {4.3f, 0.1f, -2},
       kForward},
      {"top rows out along y",
       [](Vector3& p) {
         if (p.y > 3.7f) p.y += 0.6f;
       },
       {-1.1f, 4.4f, -2},
       kForward},
      {"a patch toward the viewer",
       [](Vector3& p) {
         if (p.x > 0.5f && p.x < 2.0f && p.y > -1.0f && p.y < 0.5f) p.z = -0.6f;
       },
       {-6, -0.2f, -0.3f},
       {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector3> positions = grid.positions;
    for (Vector3& p : positions) c.move(p);
    for (int back = 0; back < 2; ++back) {
      const std::vector<Vector3>& now = back == 0 ? positions : grid.positions;
      ASSERT_TRUE(moved->MoveVertices(now));
      TriangleMeshData data = grid;
      data.positions = now;
      fresh->ClearTriangles();
      ASSERT_TRUE(fresh->SetTriangles(data));
      const Vector3 origin = c.from + Vector3(0, 0, 5);
      auto a = Physics::Raycast(origin, c.direction, 15.0f);
      auto b = Physics::Raycast(origin + Vector3(0, 0, 20), c.direction, 15.0f);
      ASSERT_EQ(static_cast<bool>(b), back == 0);
      ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b)) << (back ? "moved back" : "moved");
      if (a) {
        EXPECT_EQ(a->collider.Get(), moved);
        EXPECT_NEAR(a->distance, b->distance, 1e-4f);
        EXPECT_EQ(a->triangleIndex, b->triangleIndex);
      }
    }
  }
  EXPECT_EQ(moved->BuildCount(), 1);
}

TEST_F(MeshColliderTest, UnusableTrianglesAreRefusedAndTheOldShapeStays) {
  MeshCollider* mesh = MeshQuad("face", {0, 0, 5});
  struct Case {
    const char* name;
    std::function<void(TriangleMeshData&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"index outside", [](TriangleMeshData& d) { d.triangles[4] = 9; }, "outside the 4 vertices"},
      {"negative index", [](TriangleMeshData& d) { d.triangles[0] = -1; }, "outside"},
      {"ragged count", [](TriangleMeshData& d) { d.triangles.pop_back(); }, "not a multiple of 3"},
      {"uv count", [](TriangleMeshData& d) { d.uv.pop_back(); }, "3 texture coordinates for 4"},
      {"nan vertex", [](TriangleMeshData& d) { d.positions[2].x = NAN; }, "vertex 2 is not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriangleMeshData data = Quad();
    c.spoil(data);
    LogCapture capture;
    EXPECT_FALSE(mesh->SetTriangles(data));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "[face]"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message));
    EXPECT_TRUE(Physics::Raycast({0, 0.5f, 0}, kForward));
  }
}

TEST_F(MeshColliderTest, DegenerateTrianglesAreNeverHit) {
  TriangleMeshData data;
  data.positions = {{0, 0, 0},   {1, 1, 0},  {2, 2, 0}, {3, -3, 0},
                    {-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}};
  data.triangles = {0, 1, 2, 3, 3, 3, 4, 5, 6};  // a line, a point, a real triangle
  auto* mesh = Object("mesh", {0, 0, 5})->AddComponent<MeshCollider>();
  ASSERT_TRUE(mesh->SetTriangles(data));
  EXPECT_FALSE(Physics::Raycast({1.5f, 1.5f, 0}, kForward));
  EXPECT_FALSE(Physics::Raycast({3, -3, 0}, kForward));
  Physics::SetQueriesHitBackfaces(true);
  EXPECT_FALSE(Physics::Raycast({1.5f, 1.5f, 0}, kForward));
  auto hit = Physics::Raycast({-0.8f, 0.5f, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->triangleIndex, 2);
}

TEST_F(MeshColliderTest, ACopyHasItsOwnTriangles) {
  MeshCollider* mesh = MeshQuad("quad", {0, 0, 5});
  GameObject* other = Object("copy", {10, 0, 5});
  ASSERT_TRUE(other->Attach(mesh->Clone()));
  mesh->ClearTriangles();
  auto hit = Physics::Raycast({10, 0.5f, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetGameObject(), other);
}

// A copy of a grid takes the original's tree without building one and hits as the original
// does; a patch moved on the copy refits the copy's tree alone.
TEST_F(MeshColliderTest, ACopyTakesTheTreeAndRefitsItOnItsOwn) {
  const TriangleMeshData grid = Grid();
  MeshCollider* original = Object("original", {0, 0, 5})->AddComponent<MeshCollider>();
  ASSERT_TRUE(original->SetTriangles(grid));
  GameObject* other = Object("copy", {20, 0, 5});
  ASSERT_TRUE(other->Attach(original->Clone()));
  auto* copy = other->GetComponent<MeshCollider>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->BuildCount(), 0);
  TriangleMeshData patch = grid;
  for (Vector3& p : patch.positions) {
    if (p.x > 0.5f && p.x < 2.0f && p.y > -1.0f && p.y < 0.5f) p.z = -0.6f;  // toward the rays
  }
  for (const bool moved : {false, true}) {
    if (moved) {
      ASSERT_TRUE(copy->MoveVertices(patch.positions));
    }
    for (float y = -3.9f; y < 4.0f; y += 0.37f) {
      for (float x = -3.9f; x < 4.0f; x += 0.37f) {
        // The cells along the patch's edge slant; the rays test the flat parts.
        const bool inPatch = moved && x > 0.7f && x < 1.8f && y > -0.8f && y < 0.3f;
        const bool nearPatch = x > 0.3f && x < 2.2f && y > -1.2f && y < 0.7f;
        if (moved && nearPatch && !inPatch) continue;
        auto a = Physics::Raycast({x, y, 0}, kForward, 10.0f);
        auto b = Physics::Raycast({x + 20, y, 0}, kForward, 10.0f);
        ASSERT_TRUE(a && b) << x << ", " << y;
        EXPECT_EQ(a->triangleIndex, b->triangleIndex) << x << ", " << y;
        EXPECT_NEAR(b->distance, a->distance - (inPatch ? 0.6f : 0.0f), 1e-4f) << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(copy->BuildCount(), 0);
  EXPECT_EQ(original->Shape()->Positions(), grid.positions);
}

TEST_F(MeshColliderTest, TakesAMeshAndRefitsWhenOnlyItsVerticesMoved) {
  TriangleMeshData quad = Quad();
  Mesh mesh("face mesh");
  mesh.SetVertices(quad.positions);
  mesh.SetUv(quad.uv);
  mesh.SetSubMeshCount(2);  // one triangle in each sub-mesh: hits count across them
  mesh.SetTriangles({0, 1, 2}, 0);
  mesh.SetTriangles({0, 2, 3}, 1);
  auto* collider = Object("face", {0, 0, 5})->AddComponent<MeshCollider>();
  ASSERT_TRUE(collider->SetSharedMesh(&mesh));
  EXPECT_EQ(collider->SharedMesh(), &mesh);
  auto hit = Physics::Raycast({0.5f, -0.5f, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->triangleIndex, 1);
  EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-5f);
  EXPECT_NEAR(hit->textureCoord.y, 0.25f, 1e-5f);

  // Raise the right edge towards the viewer: a ray that missed the flat quad now hits.
  std::vector<Vector3> raised = quad.positions;
  raised[2] = {3, 1, -1};
  raised[3] = {3, -1, -1};
  mesh.SetVertices(raised);
  EXPECT_FALSE(Physics::Raycast({2, 0, 0}, kForward));  // not assigned again yet
  ASSERT_TRUE(collider->SetSharedMesh(&mesh));
  EXPECT_EQ(collider->RefitCount(), 1);
  EXPECT_EQ(collider->BuildCount(), 1);
  hit = Physics::Raycast({2, 0, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f - 0.75f, 1e-4f);

  ASSERT_TRUE(collider->SetSharedMesh(nullptr));
  EXPECT_FALSE(Physics::Raycast({0.5f, -0.5f, 0}, kForward));
}

}  // namespace
}  // namespace platform::testing
