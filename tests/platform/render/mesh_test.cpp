/*
 * Checks that a mesh guards its arrays and derives the right data from them. Setters refuse input
 * that does not fit the current vertices, log the reason under the mesh's name and leave the mesh
 * as it was. Positions are the exception: they can be replaced under the other arrays, and
 * Validate then returns the mismatch as text, empty meaning none. The other tests compare computed
 * normals, tangents, bounds and blend shape frames with values known from simple shapes.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/primitives.h"

namespace platform {
namespace {

TEST(MeshTest, ArraysOfTheWrongLengthAndBadTrianglesAreRefusedByName) {
  Mesh mesh("brow");
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  LogCapture capture;
  EXPECT_FALSE(mesh.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Mesh [brow]: 3 normals for 4 vertices"));
  EXPECT_FALSE(mesh.SetUv({{0, 0}}));
  // Four vertices allow the indices 0 to 3, so 4 is the first one out of range.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "triangle index 4 outside its 4 vertices"));
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}, 1));
  // The refused calls left nothing behind: there are still no normals, and the mesh is still
  // consistent.
  EXPECT_TRUE(mesh.Normals().empty());
  EXPECT_TRUE(mesh.Validate().empty());

  // Shrinking the positions under existing arrays makes the mesh undrawable, and says why.
  ASSERT_TRUE(mesh.SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1))));
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  EXPECT_EQ(mesh.Validate(), "4 normals for 3 vertices");
}

TEST(MeshTest, RecalculatedNormalsFaceTheViewerOfClockwiseTriangles) {
  auto quad = Primitives::Quad();
  quad->RecalculateNormals();
  for (const Vector3& n : quad->Normals())
    EXPECT_NEAR(glm::distance(n, Vector3(0, 0, -1)), 0, 1e-6);
  auto sphere = Primitives::Sphere(1.0f, 12, 8);
  sphere->RecalculateNormals();
  int checked = 0;
  for (int i = 0; i < sphere->VertexCount(); ++i) {
    if (glm::length(sphere->Normals()[i]) == 0.0f) continue;  // a pole seam vertex no face uses
    // The sphere is centred on the origin, so a vertex's position is also its outward direction,
    // and a normal facing in would give a negative product.
    EXPECT_GT(glm::dot(sphere->Normals()[i], sphere->Vertices()[i]), 0.5f) << i;
    ++checked;
  }
  // Keeps the skip above from hiding a failure: more than nine tenths of the vertices must have
  // had a normal to check.
  EXPECT_GT(checked, sphere->VertexCount() * 9 / 10);
}

TEST(MeshTest, TangentsFollowUAndAreOrthogonalToNormals) {
  auto quad = Primitives::Quad(2, 1);
  ASSERT_EQ(quad->Tangents().size(), 4u);
  for (const Vector4& t : quad->Tangents()) {
    EXPECT_NEAR(glm::distance(Vector3(t), Vector3(1, 0, 0)), 0, 1e-5);
    EXPECT_EQ(std::fabs(t.w), 1.0f);
  }
  Mesh noUv;
  // Without texture coordinates there is no U direction to follow, so the call logs one error.
  noUv.SetVertices({{0, 0, 0}});
  LogCapture capture;
  noUv.RecalculateTangents();
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(MeshTest, BoundsEncloseThePositions) {
  Mesh mesh;
  mesh.SetVertices({{-1, 2, 0}, {3, -2, 1}});
  mesh.RecalculateBounds();
  // The corners are (-1, -2, 0) and (3, 2, 1), taken per axis and not from one vertex; the centre
  // is their midpoint and the size their difference.
  EXPECT_EQ(mesh.GetBounds().center, Vector3(1, 0, 0.5f));
  EXPECT_EQ(mesh.GetBounds().Size(), Vector3(4, 4, 1));
}

TEST(MeshTest, BlendShapeFramesAreCheckedAndReadBack) {
  Mesh mesh("head");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});
  LogCapture capture;
  EXPECT_FALSE(mesh.AddBlendShapeFrame("smile", 100, {{0, 1, 0}}, {}, {}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "Mesh [head]: blend shape [smile] has 1 delta vertices for 2"));
  ASSERT_TRUE(mesh.AddBlendShapeFrame("smile", 50, {{0, 1, 0}, {0, 2, 0}}, {}, {}));
  // A later frame of the same shape may not have a lower weight than the one before, so 40 after
  // 50 is refused.
  EXPECT_FALSE(mesh.AddBlendShapeFrame("smile", 40, {{0, 1, 0}, {0, 2, 0}}, {}, {}));
  EXPECT_EQ(mesh.GetBlendShapeIndex("smile"), 0);
  EXPECT_EQ(mesh.GetBlendShapeIndex("frown"), -1);
  std::vector<Vector3> dv, dn, dt;
  ASSERT_TRUE(mesh.GetBlendShapeFrameVertices(0, 0, dv, dn, dt));
  EXPECT_EQ(dv[1], Vector3(0, 2, 0));
  EXPECT_EQ(dn, std::vector<Vector3>(2, Vector3(0)));  // absent deltas read as zero
  // Frame 1 does not exist, which shows that the refused frame was not stored.
  EXPECT_FALSE(mesh.GetBlendShapeFrameVertices(0, 1, dv, dn, dt));
}

TEST(MeshTest, CopiesAreIndependent) {
  auto quad = Primitives::Quad();
  Mesh copy(*quad);
  copy.SetVertices({{0, 0, 0}});
  EXPECT_EQ(quad->VertexCount(), 4);
  EXPECT_NE(copy.InstanceId(), quad->InstanceId());
}

}  // namespace
}  // namespace platform
