// Preparation of a sculptable layer from a skinned mesh, and the sources it refuses.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "tests/game/sculpt/sculpt_test_support.h"

namespace game {
namespace {

using platform::Color32;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Mesh;
using platform::MeshCollider;
using platform::MeshFilter;
using platform::MeshRenderer;
using platform::SkinnedMeshRenderer;
using platform::Vector3;
using testing::LayerSpec;
using testing::SculptTest;

// A 2x2-quad grid at depth 2 whose centre vertex the blend shape raises toward the camera.
LayerSpec Grid() {
  // Nine vertices, index y * 3 + x, spaced 0.5 apart and centred on (0, 0, 2), so the sheet spans
  // 1 by 1 with no thickness.
  LayerSpec layerDesc;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      layerDesc.positions.emplace_back(0.5f * float(x - 1), 0.5f * float(y - 1), 2.0f);
      // No vertex has a zero offset: eight move by 0.1 and the centre by 0.3, giving the mean
      // offset of 1.1 / 9, about 0.122, that the metric checks expect.
      layerDesc.deltas.emplace_back(0.0f, 0.0f, x == 1 && y == 1 ? -0.3f : -0.1f);
    }
  }
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      const int i = y * 3 + x;
      // Both triangles of a quad share the diagonal from i to i + 4; quad 0 gives (0, 3, 4) and
      // (0, 4, 1). Each row of quads adds 12 indices, which is where the sub-mesh test cuts the
      // list.
      layerDesc.triangles.insert(layerDesc.triangles.end(), {i, i + 3, i + 4, i, i + 4, i + 1});
    }
  }
  layerDesc.collider = true;
  return layerDesc;
}

using SculptablePrepareTest = SculptTest;

// Gives the skinned renderer a material and shadow settings, prepares the layer, then checks that
// a plain MeshRenderer with the same look has replaced it and that the collider and the extra
// filter share one working mesh.
TEST_F(SculptablePrepareTest, TheSkinnedMeshBecomesAStaticWorkingMeshAtTheStartShape) {
  const LayerSpec layerDesc = Grid();
  SculptableMesh* layer = MakeLayer(layerDesc);
  GameObject* object = layer->GetGameObject();
  auto* skinned = object->GetComponent<SkinnedMeshRenderer>();
  platform::Material source(platform::Shader::Find("BrowSalon/Lit"), "cream");
  source.SetMainColor({0.9f, 0.8f, 0.7f, 1.0f});
  skinned->SetMaterial(&source);
  skinned->SetShadowCasting(platform::ShadowCastingMode::Off);
  skinned->SetReceiveShadows(false);
  auto* extra = GameObject::Create("outline")->AddComponent<MeshFilter>();
  // This filter sits on another object, so preparation can reach it through this field alone.
  layer->additional = extra;
  int modified = 0;
  layer->OnMeshModified = [&] { ++modified; };

  layer->Prepare();

  ASSERT_TRUE(layer->IsPrepared());
  EXPECT_EQ(object->GetComponent<SkinnedMeshRenderer>(), nullptr);
  Mesh* working = WorkingMesh(*layer);
  ASSERT_NE(working, nullptr);
  // The working mesh has to be a different object from the source mesh, which the fixture owns.
  EXPECT_NE(working, meshes_[0].get());
  EXPECT_EQ(object->GetComponent<MeshCollider>()->SharedMesh(), working);
  EXPECT_EQ(extra->GetMesh(), working);
  auto* meshRenderer = object->GetComponent<MeshRenderer>();
  ASSERT_NE(meshRenderer, nullptr);
  ASSERT_TRUE(layer->Material);
  EXPECT_EQ(meshRenderer->GetMaterial(), layer->Material.Get());
  // The layer gets a material of its own that starts with the source's colour.
  EXPECT_NE(layer->Material.Get(), &source);
  EXPECT_EQ(layer->Material->MainColor(), source.MainColor());
  EXPECT_EQ(meshRenderer->ShadowCasting(), platform::ShadowCastingMode::Off);
  EXPECT_FALSE(meshRenderer->ReceiveShadows());

  // The defaults start every vertex at weight 0: the unblended shape, white, no progress.
  EXPECT_EQ(layer->GetVertices(), layerDesc.positions);
  EXPECT_EQ(working->Vertices(), layerDesc.positions);
  EXPECT_EQ(working->Colors32(), std::vector<Color32>(9, Color32(255, 255, 255, 255)));
  EXPECT_EQ(layer->GetProgression(), 0.0f);
  EXPECT_EQ(layer->GetSubProgression(), 0.0f);
  // Preparation fills the working mesh without raising OnMeshModified.
  EXPECT_EQ(modified, 0);

  // The bounds are twice the shape's, around the same centre.
  EXPECT_EQ(working->GetBounds().center, Vector3(0, 0, 2));
  // The sheet's size of (1, 1, 0) doubles to (2, 2, 0); the flat axis stays at zero.
  EXPECT_EQ(working->GetBounds().Size(), Vector3(2, 2, 0));

  // The target is the blend shape in full.
  std::unique_ptr<Mesh> target = layer->CreateTargetMesh();
  ASSERT_NE(target, nullptr);
  for (size_t i = 0; i < layerDesc.positions.size(); ++i) {
    EXPECT_EQ(target->Vertices()[i], layerDesc.positions[i] + layerDesc.deltas[i]) << i;
  }
  EXPECT_EQ(target->Colors32(), working->Colors32());
  // With weight 0 and unit scale the whole offset is still to be sculpted, so the metric is the
  // mean length of the deltas.
  EXPECT_NEAR(layer->GetTotalDeformationMetric(), (8 * 0.1f + 0.3f) / 9.0f, 1e-6f);

  // A second preparation keeps everything.
  layer->Prepare();
  // The SkinnedMeshRenderer is gone by now, so a repeated call has to keep the first result:
  // starting over would find no source.
  EXPECT_EQ(WorkingMesh(*layer), working);
  EXPECT_EQ(object->GetComponents<MeshRenderer>().size(), 1u);
}

TEST_F(SculptablePrepareTest, TheStartShapeTakesTheRendererWeightsAndSubMeshesMerge) {
  LayerSpec layerDesc = Grid();
  layerDesc.collider = false;
  SculptableMesh* layer = MakeLayer(layerDesc);
  Mesh* source = meshes_[0].get();
  source->SetSubMeshCount(2);
  // The first 12 indices are the two quads of the lower row, the rest those of the upper row.
  std::vector<int> first(layerDesc.triangles.begin(), layerDesc.triangles.begin() + 12);
  std::vector<int> second(layerDesc.triangles.begin() + 12, layerDesc.triangles.end());
  source->SetTriangles(first, 0);
  source->SetTriangles(second, 1);
  // Weight 50 applies half of each delta: the centre starts at 2 - 0.15 = 1.85, while the target
  // stays at the full 1.7.
  layer->GetComponent<SkinnedMeshRenderer>()->SetBlendShapeWeight(0, 50.0f);
  layer->GetGameObject()->GetTransform()->SetLocalScale({2, 2, 2});

  layer->Prepare();

  Mesh* working = WorkingMesh(*layer);
  EXPECT_EQ(working->SubMeshCount(), 1);
  // Merging appends the sub-meshes in order, which restores the original index list.
  EXPECT_EQ(working->GetTriangles(0), layerDesc.triangles);
  std::unique_ptr<Mesh> target = layer->CreateTargetMesh();
  for (size_t i = 0; i < layerDesc.positions.size(); ++i) {
    EXPECT_EQ(layer->GetVertices()[i], layerDesc.positions[i] + layerDesc.deltas[i] * 0.5f) << i;
    EXPECT_EQ(target->Vertices()[i], layerDesc.positions[i] + layerDesc.deltas[i]) << i;
  }
  // World lengths: half of each offset is left, at twice the scale.
  EXPECT_NEAR(layer->GetTotalDeformationMetric(), (8 * 0.1f + 0.3f) / 9.0f, 1e-6f);
}

TEST_F(SculptablePrepareTest, VerticesBehindTheSeparationPlaneStartBlendedAway) {
  // Five vertices at signed distances 0.125, 0, -0.125, -0.25 and -0.375 from a plane at depth
  // 2 facing the camera's forward, blended over 0.25 (all exact in binary).
  const float depths[] = {2.125f, 2.0f, 1.875f, 1.75f, 1.625f};
  LayerSpec layerDesc;
  for (int i = 0; i < 5; ++i)
    layerDesc.positions.emplace_back(0.5f * float(i - 1), 0.0f, depths[i]);
  layerDesc.deltas.assign(5, Vector3(0, 0, -0.4f));
  SculptableMesh* layer = MakeLayer(layerDesc);
  GameObject* plane = GameObject::Create("plane");
  plane->GetTransform()->SetPosition({0, 0, 2});
  // The plane keeps its default rotation and faces +z, so vertices at depths below 2 lie behind
  // it.
  layer->separationPlane = plane->GetTransform();
  layer->separationPlaneBlendFactor = 0.25f;

  layer->Prepare();

  // The weight is the distance behind the plane over the blend factor, clamped to 0..1: 0.125 /
  // 0.25 = 0.5, 0.25 / 0.25 = 1, and 0.375 / 0.25 = 1.5 becomes 1. In front of the plane it is 0.
  const float expectedWeights[] = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f};
  const std::vector<Color32>& colors = WorkingMesh(*layer)->Colors32();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const float w = expectedWeights[i];
    // The cast truncates, so weight 0.5 gives 127.5 and then 127. Alpha carries the same value as
    // the colour channels.
    const uint8_t grey = static_cast<uint8_t>(255.0f - w * 255.0f);
    EXPECT_EQ(colors[i], Color32(grey, grey, grey, grey));
    // Pushed against the blend shape by the start weight.
    EXPECT_FLOAT_EQ(layer->GetVertices()[i].z, depths[i] + 0.4f * w);
  }
  // Three of five start complete (0.5 counts as complete): the progression runs over two.
  EXPECT_EQ(layer->GetProgression(), 0.0f);
  // Vertices 0 and 1 are the two still open. The neighbours are at least 0.5 away, so this call
  // finishes vertex 1 alone and the progression becomes 1 / 2.
  EXPECT_GT(layer->ModifyMesh(layer->GetVertices()[1], 0.05f, 1.0f, false), 0.5f);
  EXPECT_FLOAT_EQ(layer->GetProgression(), 0.5f);
}

// One way to spoil a good layer, with the error that Prepare must then log. The lambdas capture
// nothing, which lets them convert to the plain function pointer.
struct BadSource {
  const char* name;
  void (*spoil)(SculptTest& test, SculptableMesh& layer, Mesh& mesh);
  const char* message;
};

// Each case spoils a fresh layer, and the refusal must log one error and leave the object and the
// source mesh as they were.
TEST_F(SculptablePrepareTest, AnUnusableSourceIsRefusedNamingTheObject) {
  const BadSource cases[] = {
      {"no skinned renderer",
       [](SculptTest&, SculptableMesh& layer, Mesh&) {
         platform::DestroyImmediate(layer.GetComponent<SkinnedMeshRenderer>());
       },
       "SculptableMesh: layer has no SkinnedMeshRenderer to prepare from"},
      {"no mesh",
       [](SculptTest&, SculptableMesh& layer, Mesh&) {
         layer.GetComponent<SkinnedMeshRenderer>()->SetSharedMesh(nullptr);
       },
       "SculptableMesh: layer has a SkinnedMeshRenderer without a mesh"},
      {"no such blend shape",
       [](SculptTest&, SculptableMesh& layer, Mesh&) { layer.blendShapeIndex = 1; },
       "SculptableMesh: layer has no blend shape 1 in mesh [layer mesh] (1 shapes)"},
      {"blend shape of another vertex count",
       [](SculptTest&, SculptableMesh&, Mesh& mesh) {
         // Positions only, so nothing but the blend shape disagrees with the new count.
         std::vector<Vector3> positions = mesh.Vertices();
         positions.emplace_back(0, -1, 2);
         mesh.SetUv({});
         mesh.SetNormals({});
         mesh.SetVertices(positions);
       },
       "SculptableMesh: layer has a blend shape [raise] in mesh [layer mesh] that has 3 delta "
       "positions for 4 vertices"},
      {"repeated corner",
       [](SculptTest&, SculptableMesh&, Mesh& mesh) {
         // Triangle 0 is still good, so the message has to name triangle 1.
         mesh.SetTriangles({0, 1, 2, 0, 1, 1});
       },
       "SculptableMesh: layer has a degenerate triangle 1 (0, 1, 1) in mesh [layer mesh]"},
      {"collinear corners",
       [](SculptTest&, SculptableMesh&, Mesh& mesh) {
         std::vector<Vector3> positions = mesh.Vertices();
         // The three indices differ here, so comparing indices would not find this triangle; its
         // area is zero.
         positions[2] = {2, 0, 2};  // on the line through the first two
         mesh.SetVertices(positions);
       },
       "SculptableMesh: layer has a degenerate triangle 0 (0, 1, 2) in mesh [layer mesh]"},
  };
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.name);
    SculptableMesh* layer = MakeLayer(AxisTriangle({0, 0, -0.2f}));
    GameObject* object = layer->GetGameObject();
    // MakeLayer adds its mesh at the end of meshes_, so the last entry belongs to this case.
    Mesh& mesh = *meshes_.back();
    c.spoil(*this, *layer, mesh);
    // The first case removes the renderer itself, so the later check compares with this state
    // instead of expecting a renderer.
    const bool hadRenderer = object->GetComponent<SkinnedMeshRenderer>() != nullptr;
    // Copied after the spoiling, so that the comparison shows changes made by Prepare alone.
    const std::vector<Vector3> positions = mesh.Vertices();

    LogCapture capture;
    layer->Prepare();

    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message)) << capture.Entries().at(0).message;
    // Counted before the ModifyMesh call below, which logs an error of its own.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_FALSE(layer->IsPrepared());
    EXPECT_EQ(object->GetComponent<SkinnedMeshRenderer>() != nullptr, hadRenderer);
    EXPECT_EQ(object->GetComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(object->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(mesh.Vertices(), positions);
    EXPECT_TRUE(layer->GetVertices().empty());
    EXPECT_EQ(layer->GetProgression(), 0.0f);
    // Nothing to sculpt: refused, not a crash.
    EXPECT_EQ(layer->ModifyMesh({0, 0, 2}, 0.1f, 0.1f, true), 0.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "layer needs to be prepared before ModifyMesh"));
    platform::DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace game
