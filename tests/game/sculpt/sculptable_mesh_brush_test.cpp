// The two brushes of the sculptable layer, its progression measures and its collider.
#include <cmath>
#include <limits>

#include "game/sculpt/vp_space.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "tests/game/sculpt/sculpt_test_support.h"

namespace game {
namespace {

using platform::Color32;
using platform::LogCapture;
using platform::LogLevel;
using platform::Vector3;
using testing::LayerSpec;
using testing::SculptTest;

using SculptableBrushTest = SculptTest;

// With a zero offset there is no slowdown: a call at the centre adds strength / 0.0001.
constexpr float kPerUnit = 0.0001f;

// Four vertices with zero offsets, far apart on the screen.
LayerSpec FourPoints() {
  return {.positions = {{0, 0, 2}, {0.5f, 0, 2}, {0, 0.5f, 2}, {0.5f, 0.5f, 2}},
          .triangles = {0, 2, 3, 0, 3, 1},
          .deltas = std::vector<Vector3>(4, Vector3(0))};
}

TEST_F(SculptableBrushTest, AVertexExactlyOnTheRimIsNotTouched) {
  SculptableMesh* layer = MakePrepared({.positions = {{0, 0.05f, 2}, {1, 0, 2}, {0, 1, 2}},
                                        .triangles = {0, 1, 2},
                                        .deltas = std::vector<Vector3>(3, Vector3(0))});
  // The brush straight ahead: the vertex lies only along y from it in VP space, so its squared
  // distance is exactly the square of this radius. At depth 2 the division by the depth is
  // exact, so the brush's own projection gives the same value as VPSpace's.
  const Vector3 brush(0, 0, 2);
  const platform::Matrix4x4 VP = VPSpace::ComputeWorldToVPMatrix(camera_);
  const float dy = (VPSpace::FastToViewport(layer->GetVertices()[0], VP).y -
                    VPSpace::FastToViewport(brush, VP).y) *
                   VPSpace::GetRatioVec().y;
  const float rim = std::fabs(dy);
  ASSERT_GT(rim, 0.0f);

  EXPECT_EQ(layer->ModifyMesh(brush, rim, 0.1f, false), 0.0f);
  EXPECT_EQ(layer->GetProgression(), 0.0f);
  const float justOutside = std::nextafter(rim, std::numeric_limits<float>::infinity());
  EXPECT_GT(layer->ModifyMesh(brush, justOutside, 0.1f, false), 0.0f);
}

TEST_F(SculptableBrushTest, TheBrushSeesTheLayerThroughItsPoseAndCamera) {
  SculptableMesh* layer = MakeLayer(AxisTriangle({0, 0, 0}));
  platform::Transform* pose = layer->GetTransform();
  pose->SetPosition({0.3f, -0.2f, 1.0f});
  pose->SetEulerAngles({10, 25, 5});
  layer->Prepare();
  // A camera that is switched off gives way to the main camera.
  platform::GameObject* other = platform::GameObject::Create("side camera");
  other->GetTransform()->SetEulerAngles({0, 90, 0});
  auto* side = other->AddComponent<platform::Camera>();
  side->SetEnabled(false);
  layer->cam = side;

  // Where the first vertex is in mesh space, nothing is: the brush is a world point.
  EXPECT_EQ(layer->ModifyMesh({0, 0, 2}, 0.05f, 1.0f, false), 0.0f);
  EXPECT_EQ(layer->RefreshCamera(), camera_);
  const Vector3 world = pose->TransformPoint(layer->GetVertices()[0]);
  EXPECT_EQ(layer->ModifyMesh(world, 0.05f, 1.0f, false), 1.0f);
  EXPECT_EQ(WorkingMesh(*layer)->Colors32()[0], Color32(0, 0, 0, 0));
  EXPECT_EQ(WorkingMesh(*layer)->Colors32()[1], Color32(255, 255, 255, 255));
}

TEST_F(SculptableBrushTest, AFarTargetSlowsTheBrushDown) {
  // The first vertex is 0.2 units from its target, along the camera's axis: the slowdown is
  // capped at 1.5, so each call at the centre with strength 0.1 adds 0.1 / 1.5001.
  SculptableMesh* layer = MakePrepared(AxisTriangle({0, 0, -0.2f}));
  int modified = 0;
  layer->OnMeshModified = [&] { ++modified; };
  auto weight = [&] { return (2.0f - layer->GetVertices()[0].z) / 0.2f; };
  const Vector3 brush(0, 0, 2);

  for (int call = 1; call <= 15; ++call) {
    layer->ModifyMesh(brush, 0.1f, 0.1f, false);
    if (call == 7) {
      EXPECT_NEAR(layer->GetProgression(), 0.46663f / 3.0f, 1e-5f);
    } else if (call == 8) {
      EXPECT_FLOAT_EQ(layer->GetProgression(), 1.0f / 3.0f);  // 0.5333 counts as complete
    }
  }
  EXPECT_NEAR(weight(), 0.99993f, 1e-5f);
  EXPECT_EQ(WorkingMesh(*layer)->Colors32()[0], Color32(0, 0, 0, 0));
  EXPECT_NEAR(layer->ModifyMesh(brush, 0.1f, 0.1f, false), 1.0f - 0.99993f, 1e-5f);
  EXPECT_FLOAT_EQ(layer->GetVertices()[0].z, 1.8f);
  EXPECT_EQ(modified, 16);

  // Complete: further calls, and calls of strength 0, change nothing and report nothing.
  EXPECT_EQ(layer->ModifyMesh(brush, 0.1f, 0.1f, true), 0.0f);
  EXPECT_EQ(layer->ModifyMesh({1, 0, 2}, 0.1f, 0.0f, true), 0.0f);
  EXPECT_EQ(modified, 16);
}

TEST_F(SculptableBrushTest, AVertexWithoutOffsetCompletesInOneCall) {
  SculptableMesh* layer = MakePrepared(FourPoints());
  EXPECT_EQ(layer->ModifyMesh({0, 0, 2}, 0.1f, 0.1f, false), 1.0f);
  EXPECT_EQ(layer->GetVertices()[0], Vector3(0, 0, 2));
  EXPECT_EQ(WorkingMesh(*layer)->Colors32()[0], Color32(0, 0, 0, 0));
  EXPECT_EQ(WorkingMesh(*layer)->Colors32()[1], Color32(255, 255, 255, 255));
  EXPECT_FLOAT_EQ(layer->GetProgression(), 0.25f);
}

TEST_F(SculptableBrushTest, ProgressionCountsWeightsFromTheThresholdAsComplete) {
  SculptableMesh* layer = MakePrepared(FourPoints());
  const float targets[] = {0.0f, 0.3f, 0.5f, 0.7f};
  for (int i = 1; i < 4; ++i) {
    layer->ModifyMesh(layer->GetVertices()[i], 0.1f, targets[i] * kPerUnit, false);
  }
  // 0 + 0.3 + 1 + 1 of 4.
  EXPECT_NEAR(layer->GetProgression(), 0.575f, 1e-6f);
  const std::vector<Color32>& colors = WorkingMesh(*layer)->Colors32();
  EXPECT_EQ(colors[0].r, 255);
  EXPECT_EQ(colors[1].r, 178);
  EXPECT_EQ(colors[2].r, 127);
  EXPECT_EQ(colors[3].r, 76);
  // The sub-side weights are a measure of their own.
  EXPECT_EQ(layer->GetSubProgression(), 0.0f);
}

TEST_F(SculptableBrushTest, SubProgressionIsTheMeanCompletionOfTheSubSideWeights) {
  SculptableMesh* layer = MakePrepared({.positions = {{0, 0, 2}, {0.5f, 0, 2}},
                                        .triangles = {},
                                        .deltas = std::vector<Vector3>(2, Vector3(0))});
  layer->SubsideMesh(layer->GetVertices()[0], 0.1f, 0.49f * kPerUnit, false);
  layer->SubsideMesh(layer->GetVertices()[1], 0.1f, 0.5f * kPerUnit, false);
  EXPECT_NEAR(layer->GetSubProgression(), (0.49f + 1.0f) / 2.0f, 1e-6f);
  EXPECT_NEAR(layer->GetSubProgression(), 0.745f, 1e-6f);
  EXPECT_EQ(layer->GetProgression(), 0.0f);
}

TEST_F(SculptableBrushTest, TheSubSideBrushLiftsByEachNewWeightUntilComplete) {
  SculptableMesh* layer = MakePrepared(AxisTriangle({0, 0, 0}));
  const std::vector<Vector3> normals = WorkingMesh(*layer)->Normals();
  int modified = 0;
  layer->OnMeshModified = [&] { ++modified; };

  EXPECT_NEAR(layer->SubsideMesh({0, 0, 2}, 0.1f, 0.4f * kPerUnit, false), 0.4f, 1e-6f);
  EXPECT_NEAR(layer->GetVertices()[0].y, 0.4f, 1e-6f);
  EXPECT_NEAR(layer->SubsideMesh(layer->GetVertices()[0], 0.1f, 1.0f, false), 0.6f, 1e-6f);
  EXPECT_NEAR(layer->GetVertices()[0].y, 1.4f, 1e-6f);
  EXPECT_EQ(layer->SubsideMesh(layer->GetVertices()[0], 0.1f, 1.0f, false), 0.0f);
  EXPECT_NEAR(layer->GetVertices()[0].y, 1.4f, 1e-6f);
  EXPECT_EQ(modified, 2);

  // Only positions move; the main weights keep the colours white.
  EXPECT_EQ(WorkingMesh(*layer)->Vertices(), layer->GetVertices());
  EXPECT_EQ(WorkingMesh(*layer)->Normals(), normals);
  EXPECT_EQ(WorkingMesh(*layer)->Colors32()[0], Color32(255, 255, 255, 255));
  EXPECT_EQ(layer->GetSubProgression(), 1.0f / 3.0f);
}

TEST_F(SculptableBrushTest, InitRestoresThePreparedWeightsAndDropsTheLift) {
  SculptableMesh* layer = MakePrepared(AxisTriangle({0, 0, -0.2f}));
  const std::vector<Vector3> start = layer->GetVertices();
  layer->ModifyMesh({0, 0, 2}, 0.1f, 0.5f, false);
  layer->SubsideMesh({1, 0, 2}, 0.1f, 0.3f * kPerUnit, false);
  ASSERT_NE(layer->GetVertices(), start);
  const float subProgression = layer->GetSubProgression();
  int modified = 0;
  layer->OnMeshModified = [&] { ++modified; };

  layer->Init();

  EXPECT_EQ(layer->GetVertices(), start);
  EXPECT_EQ(WorkingMesh(*layer)->Vertices(), start);
  EXPECT_EQ(WorkingMesh(*layer)->Colors32()[0], Color32(255, 255, 255, 255));
  EXPECT_EQ(layer->GetProgression(), 0.0f);
  EXPECT_EQ(layer->GetSubProgression(), subProgression);
  EXPECT_EQ(modified, 1);
}

TEST_F(SculptableBrushTest, FinishUpBringsEveryWeightToOneOverItsDuration) {
  // All three vertices 0.2 from their targets, so each weight shows in its depth.
  SculptableMesh* layer = MakePrepared({.positions = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}},
                                        .triangles = {0, 1, 2},
                                        .deltas = std::vector<Vector3>(3, Vector3(0, 0, -0.2f))});
  auto weight = [&](int i) { return (2.0f - layer->GetVertices()[i].z) / 0.2f; };
  layer->ModifyMesh({0, 0, 2}, 0.1f, 0.75f, false);
  const float first = weight(0);
  ASSERT_NEAR(first, 0.5f, 1e-3f);
  int modified = 0;
  layer->OnMeshModified = [&] { ++modified; };

  layer->FinishUp(2.0f);
  EXPECT_TRUE(layer->isFinishingUp());
  host_.StepSeconds(1.0);
  EXPECT_TRUE(layer->isFinishingUp());
  EXPECT_NEAR(weight(0), first + (1.0f - first) / 2.0f, 0.01f);
  EXPECT_NEAR(weight(1), 0.5f, 0.01f);
  EXPECT_EQ(WorkingMesh(*layer)->Vertices(), layer->GetVertices());

  host_.StepSeconds(1.0);
  host_.Step();
  EXPECT_FALSE(layer->isFinishingUp());
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(layer->GetVertices()[i].z, 1.8f) << i;
  EXPECT_EQ(WorkingMesh(*layer)->Colors32(), std::vector<Color32>(3, Color32(0, 0, 0, 0)));
  EXPECT_EQ(layer->GetProgression(), 1.0f);
  EXPECT_EQ(modified, 0);
}

TEST_F(SculptableBrushTest, DisablingOrInitEndsTheFinishing) {
  SculptableMesh* layer = MakePrepared(AxisTriangle({0, 0, -0.2f}));
  layer->FinishUp(2.0f);
  host_.StepSeconds(0.5);
  layer->SetEnabled(false);
  EXPECT_FALSE(layer->isFinishingUp());
  const std::vector<Vector3> halted = layer->GetVertices();
  host_.StepSeconds(2.0);
  EXPECT_EQ(layer->GetVertices(), halted);

  layer->SetEnabled(true);
  layer->FinishUp(2.0f);
  host_.Step();
  layer->Init();
  EXPECT_FALSE(layer->isFinishingUp());
  host_.StepSeconds(2.0);
  EXPECT_EQ(layer->GetVertices()[0], Vector3(0, 0, 2));
}

TEST_F(SculptableBrushTest, CaptureIsRefusedBeforePreparation) {
  SculptableMesh* layer = MakeLayer(AxisTriangle({0, 0, -0.2f}));
  LogCapture capture;
  layer->Capture();
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "SculptableMesh: layer needs to be prepared before a capture"));
  EXPECT_FALSE(layer->IsPrepared());
  EXPECT_NE(layer->GetComponent<platform::SkinnedMeshRenderer>(), nullptr);
  EXPECT_EQ(layer->GetComponent<platform::MeshFilter>(), nullptr);
}

TEST_F(SculptableBrushTest, CaptureMakesTheWorkingShapeTheNewStart) {
  LayerSpec layerDesc = AxisTriangle({0, 0, -0.2f});
  layerDesc.collider = true;
  SculptableMesh* layer = MakePrepared(layerDesc);
  auto* collider = layer->GetMeshCollider();
  ASSERT_NE(collider, nullptr);
  layer->ModifyMesh({0, 0, 2}, 0.1f, 0.75f, false);  // weight 0.5 or so: depth 1.9
  layer->SubsideMesh({1, 0, 2}, 0.1f, 0.25f * kPerUnit, false);
  const std::vector<Vector3> captured = layer->GetVertices();
  const int refits = collider->RefitCount();

  layer->Capture();

  EXPECT_EQ(layer->GetVertices(), captured);
  EXPECT_EQ(collider->RefitCount(), refits + 1);
  EXPECT_EQ(collider->SharedMesh(), WorkingMesh(*layer));
  // Init rebuilds from the captured start: the lift and the half-way depth stay.
  layer->Init();
  EXPECT_EQ(layer->GetVertices(), captured);
  // Blending adds the whole offset on top of the captured shape.
  layer->ModifyMesh({0, 0, 2}, 0.1f, 10.0f, false);
  EXPECT_FLOAT_EQ(layer->GetVertices()[0].z, captured[0].z - 0.2f);
  EXPECT_EQ(layer->GetVertices()[1], captured[1]);
}

TEST_F(SculptableBrushTest, TheColliderFollowsTheDeformationWhenAsked) {
  // A flat 5x5 grid at depth 2 facing the camera; the blend shape raises its centre vertex by
  // 1 toward the camera into a peak. A ray across the layer at depth 1.6 misses the flat grid.
  LayerSpec layerDesc{.collider = true};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      layerDesc.positions.emplace_back(0.5f * float(x - 2), 0.5f * float(y - 2), 2.0f);
      layerDesc.deltas.emplace_back(0.0f, 0.0f, x == 2 && y == 2 ? -1.0f : 0.0f);
    }
  }
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int i = y * 5 + x;
      layerDesc.triangles.insert(layerDesc.triangles.end(), {i, i + 5, i + 6, i, i + 6, i + 1});
    }
  }
  SculptableMesh* layer = MakePrepared(layerDesc);
  const Vector3 origin(-3, 0.1f, 1.6f), across(1, 0, 0);
  ASSERT_FALSE(platform::Physics::Raycast(origin, across));

  // Raised in the mesh only: the collider keeps the flat copy.
  EXPECT_GT(layer->ModifyMesh({0, 0, 2}, 0.1f, 0.75f, false), 0.0f);
  EXPECT_FALSE(platform::Physics::Raycast(origin, across));

  EXPECT_GT(layer->ModifyMesh({0, 0, 2}, 0.1f, 2.0f, true), 0.0f);
  EXPECT_FLOAT_EQ(layer->GetVertices()[12].z, 1.0f);
  auto hit = platform::Physics::Raycast(origin, across);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), layer->GetMeshCollider());
  EXPECT_NEAR(hit->point.x, -0.3f + 0.1f / 2.0f, 0.1f);  // on the peak's left flank
}

TEST_F(SculptableBrushTest, AnUnusableBrushIsRefusedNamingTheObject) {
  SculptableMesh* layer = MakePrepared(AxisTriangle({0, 0, -0.2f}));
  const std::vector<Vector3> start = layer->GetVertices();
  int modified = 0;
  layer->OnMeshModified = [&] { ++modified; };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector3 position;
    float radius, strength;
    const char* message;
  };
  const Case cases[] = {
      {{0, 0, 2}, 0.0f, 0.1f, "the brush radius 0 is not above zero"},
      {{0, 0, 2}, -0.1f, 0.1f, "the brush radius -0.1 is not above zero"},
      {{0, 0, 2}, nan, 0.1f, "the brush radius NaN is not above zero"},
      {{0, 0, 2}, 0.1f, nan, "is not finite"},
      {{0, nan, 2}, 0.1f, 0.1f, "is not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    for (bool sub : {false, true}) {
      LogCapture capture;
      const float total = sub ? layer->SubsideMesh(c.position, c.radius, c.strength, true)
                              : layer->ModifyMesh(c.position, c.radius, c.strength, true);
      EXPECT_EQ(total, 0.0f);
      EXPECT_TRUE(capture.Contains(LogLevel::Error, sub ? "SculptableMesh: layer SubsideMesh: "
                                                        : "SculptableMesh: layer ModifyMesh: "));
      EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message));
    }
  }
  EXPECT_EQ(layer->GetVertices(), start);
  EXPECT_EQ(layer->GetProgression(), 0.0f);
  EXPECT_EQ(layer->GetSubProgression(), 0.0f);
  EXPECT_EQ(modified, 0);
}

}  // namespace
}  // namespace game
