// Renderers that compute on the CPU: skinning and blend shapes, line strips, particles, virtual
// camera blends. None of these needs a GL context.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

class RendererLogicTest : public ::testing::Test {
 protected:
  // Built before each test body and destroyed after it; tests that need time to pass advance it
  // with Step or StepSeconds.
  HeadlessHost host_;
};

// Shape 0, "raise", has one frame at weight 100; shape 1, "close", has frames at 50 and 100. A
// frame's deltas are measured from the base mesh, not from the frame before: "close" at 100 moves
// vertex 0 to z = 3, not 1 + 3.
std::unique_ptr<Mesh> TwoFrameMesh() {
  auto mesh = std::make_unique<Mesh>("lids");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}});
  mesh->SetTriangles({});
  mesh->AddBlendShapeFrame("raise", 100, {{0, 1, 0}, {0, 2, 0}}, {{0, 0.5f, 0}, {0, 0, 0}}, {});
  mesh->AddBlendShapeFrame("close", 50, {{0, 0, 1}, {0, 0, 0}}, {}, {});
  mesh->AddBlendShapeFrame("close", 100, {{0, 0, 3}, {0, 0, 0}}, {}, {});
  return mesh;
}

// Below the first frame the delta scales from zero: "close" at 25 is half of its frame at 50, so z
// = 0.5. Between frames it interpolates: 75 lies midway between z = 1 and z = 3, giving 2, where
// scaling the last frame alone would give 2.25. Different shapes add up, as the last case shows.
TEST_F(RendererLogicTest, BakedPoseAppliesBlendShapeWeightsOnAHundredScale) {
  auto mesh = TwoFrameMesh();
  auto* renderer = GameObject::Create("face")->AddComponent<SkinnedMeshRenderer>();
  renderer->SetSharedMesh(mesh.get());
  struct Case {
    float raise, close;
    Vector3 v0;
  };
  // One frame scales linearly; two frames interpolate between their deltas.
  const Case cases[] = {{0, 0, {0, 0, 0}},     {50, 0, {0, 0.5f, 0}}, {100, 0, {0, 1, 0}},
                        {0, 25, {0, 0, 0.5f}}, {0, 50, {0, 0, 1}},    {0, 75, {0, 0, 2}},
                        {100, 100, {0, 1, 3}}};
  // Both outputs are reused across the cases, so each bake has to replace the previous pose, not
  // add to it.
  Mesh baked;
  std::vector<Vector3> positions;
  for (const Case& c : cases) {
    renderer->SetBlendShapeWeight(0, c.raise);
    renderer->SetBlendShapeWeight(1, c.close);
    renderer->BakeMesh(baked);
    EXPECT_EQ(baked.Vertices()[0], c.v0) << c.raise << " " << c.close;
    renderer->BakePositions(positions);  // the same pose without normals
    EXPECT_EQ(positions, baked.Vertices()) << c.raise << " " << c.close;
  }
  // Half of the normal delta (0, 0.5, 0) is added to (0, 0, -1), and the expected sum is not
  // normalized again. The baked mesh carries no blend shapes, since their effect is already in its
  // vertices.
  renderer->SetBlendShapeWeight(1, 0);
  renderer->SetBlendShapeWeight(0, 50);
  renderer->BakeMesh(baked);
  EXPECT_EQ(baked.Normals()[0], Vector3(0, 0.25f, -1));
  EXPECT_EQ(baked.BlendShapeCount(), 0);
  EXPECT_EQ(mesh->Vertices()[0], Vector3(0, 0, 0));  // the source is untouched
}

TEST_F(RendererLogicTest, BlendShapeIndicesOutsideTheMeshAreErrors) {
  auto mesh = TwoFrameMesh();
  auto* renderer = GameObject::Create("face")->AddComponent<SkinnedMeshRenderer>();
  renderer->SetSharedMesh(mesh.get());
  LogCapture capture;
  // Valid indices are 0 and 1, so 2 is the first one past the end.
  renderer->SetBlendShapeWeight(2, 10);
  // The getter falls back to 0 and logs as well, which makes the second of the two errors counted
  // below.
  EXPECT_EQ(renderer->GetBlendShapeWeight(-1), 0.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "SkinnedMeshRenderer [face]: SetBlendShapeWeight: blend shape index "
                               "2 outside its 2 shapes"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

// Vertex 0 follows bone 0, vertex 2 follows bone 1, and vertex 1 is split evenly between them. The
// bone list, the bind poses and boneIndex must all use the same order.
TEST_F(RendererLogicTest, BonesMoveTheirVerticesInTheRenderersLocalSpace) {
  Mesh mesh("arm");
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
  BoneWeight root, half, tip;
  root.weight = {1, 0, 0, 0};
  half.boneIndex = {0, 1, 0, 0};
  half.weight = {0.5f, 0.5f, 0, 0};
  tip.boneIndex = {1, 0, 0, 0};
  tip.weight = {1, 0, 0, 0};
  mesh.SetBoneWeights({root, half, tip});
  // Bone 1 sits at y = 1 in the bind pose.
  mesh.SetBindposes({Matrix4x4(1.0f), glm::translate(Matrix4x4(1.0f), Vector3(0, -1, 0))});
  GameObject* body = GameObject::Create("body");
  // The body stands away from the origin so that a bake in world space would show up as an extra 5
  // in x.
  body->GetTransform()->SetPosition({5, 0, 0});
  GameObject* bone0 = GameObject::Create("bone0", body->GetTransform());
  GameObject* bone1 = GameObject::Create("bone1", bone0->GetTransform());
  bone1->GetTransform()->SetLocalPosition({0, 1, 0});
  auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
  renderer->SetSharedMesh(&mesh);
  renderer->SetBones({bone0->GetTransform(), bone1->GetTransform()});
  Mesh baked;
  renderer->BakeMesh(baked);
  EXPECT_EQ(baked.Vertices()[2], Vector3(0, 2, 0));  // bind pose: unchanged
  // Bone 1 moves by 1 in x from its bind pose. The vertex fully weighted to it moves by 1, the
  // half weighted one by 0.5, and the one on bone 0 stays.
  bone1->GetTransform()->SetLocalPosition({1, 1, 0});
  renderer->BakeMesh(baked);
  EXPECT_EQ(baked.Vertices()[2], Vector3(1, 2, 0));
  EXPECT_EQ(baked.Vertices()[1], Vector3(0.5f, 1, 0));
  EXPECT_EQ(baked.Vertices()[0], Vector3(0, 0, 0));
  std::vector<Vector3> positions;
  renderer->BakePositions(positions);
  EXPECT_EQ(positions, baked.Vertices());
}

// Three points make six vertices, a pair per point. The middle point is halfway along, so its
// width is halfway between 0.2 and 0, which is 0.1.
TEST_F(RendererLogicTest, LineStripsFaceTheEyeAndTaperAlongTheLength) {
  auto* line = GameObject::Create("guide")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {1, 0, 0});
  line->SetPosition(2, {2, 0, 0});
  line->SetStartWidth(0.2f);
  line->SetEndWidth(0.0f);
  line->SetStartColor(Color(1, 0, 0, 1));
  line->SetEndColor(Color(0, 0, 1, 1));
  Mesh strip;
  // The line runs along x and the eye is in front of it on the -z side, so the pairs spread along
  // y and z stays 0.
  line->BuildStrip({1, 0, -5}, strip);
  ASSERT_EQ(strip.VertexCount(), 6);
  EXPECT_NEAR(glm::distance(strip.Vertices()[0], strip.Vertices()[1]), 0.2f, 1e-6f);
  EXPECT_NEAR(glm::distance(strip.Vertices()[2], strip.Vertices()[3]), 0.1f, 1e-6f);
  EXPECT_NEAR(strip.Vertices()[0].z, 0.0f, 1e-6f);  // widened across the view, not toward it
  EXPECT_EQ(strip.Colors32()[0], Color32(255, 0, 0, 255));
  EXPECT_EQ(strip.Colors32()[5], Color32(0, 0, 255, 255));
  const auto& tris = strip.GetTriangles(0);
  for (size_t i = 0; i < tris.size(); i += 3) {
    const Vector3 a = strip.Vertices()[tris[i]], b = strip.Vertices()[tris[i + 1]];
    const Vector3 c = strip.Vertices()[tris[i + 2]];
    const Vector3 n = glm::cross(b - a, c - a);
    // The end width of 0 puts the last two vertices in one place, so a triangle using both has no
    // area and no normal to test.
    if (glm::length(n) > 1e-9f) {
      EXPECT_LT(n.z, 0.0f);  // faces the eye at -z
    }
  }
  LogCapture capture;
  line->SetPosition(3, {0, 0, 0});
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "LineRenderer [guide]: SetPosition index 3"));
}

TEST_F(RendererLogicTest, APuffBurstsFadesAndDestroysItsObjectWhenAsked) {
  GameObject* puff = GameObject::Create("puff");
  auto* particles = puff->AddComponent<ParticleSystem>();  // plays on awake
  // The whole burst exists as soon as the component is added, before the host has stepped.
  EXPECT_EQ(particles->ParticleCount(), 12);
  particles->Settings().destroyWhenDone = true;
  // The handle turns false once the object is destroyed, whereas puff and particles would dangle
  // and must not be used after the second step.
  Handle<GameObject> handle(puff);
  host_.StepSeconds(0.5);
  EXPECT_EQ(particles->ParticleCount(), 12);
  for (const Particle& p : particles->Particles()) EXPECT_GT(glm::length(p.position), 0.1f);
  // 1.2 seconds have now passed in all, enough for the particles to expire and take the object
  // with them.
  host_.StepSeconds(0.7);
  EXPECT_FALSE(handle);
}

TEST_F(RendererLogicTest, TheBrainCutsToTheFirstVirtualCameraThenBlendsToHigherPriorities) {
  GameObject* main = GameObject::Create("Main Camera");
  main->AddComponent<Camera>()->SetMainTagged(true);
  auto* brain = main->AddComponent<CameraBrain>();
  brain->SetBlendTime(0.5f);
  GameObject* a = GameObject::Create("vcamA");
  a->GetTransform()->SetPosition({0, 0, -10});
  a->AddComponent<VirtualCamera>()->SetPriority(10);
  // With no earlier virtual camera to blend from, one step puts the main camera exactly at A
  // despite the 0.5 second blend time.
  host_.Step();
  EXPECT_EQ(main->GetTransform()->Position(), Vector3(0, 0, -10));
  GameObject* b = GameObject::Create("vcamB");
  b->GetTransform()->SetPosition({4, 0, -10});
  auto* vb = b->AddComponent<VirtualCamera>();
  vb->SetPriority(20);
  vb->SetFieldOfView(30);
  host_.StepSeconds(0.25);
  EXPECT_TRUE(brain->IsBlending());
  // Half of the blend time has passed, so x is about midway between 0 and 4. The wide bounds leave
  // room for easing and for whole frame steps.
  const float x = main->GetTransform()->Position().x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 3.0f);
  // 0.55 seconds since B appeared is past the blend time, so position and field of view must match
  // B exactly.
  host_.StepSeconds(0.3);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(main->GetTransform()->Position(), Vector3(4, 0, -10));
  EXPECT_FLOAT_EQ(main->GetComponent<Camera>()->FieldOfView(), 30.0f);
  // Without B the brain falls back to A, the highest priority left, and 0.6 seconds is long enough
  // for the blend back to finish.
  b->SetActive(false);
  host_.StepSeconds(0.6);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a->GetComponent<VirtualCamera>());
  EXPECT_EQ(main->GetTransform()->Position(), Vector3(0, 0, -10));
}

}  // namespace
}  // namespace platform
