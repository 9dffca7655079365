// Animation clips drive a skinned mesh renderer's blend shapes by shape name.
#include <gtest/gtest.h>

#include "platform/animation/animation_clip.h"
#include "platform/host/headless_host.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace platform {
namespace {

TEST(SkinnedBlendShapeTargetTest, ClipSetsTheNamedShapesWeight) {
  HeadlessHost host({.width = 64, .height = 64});
  Mesh mesh("m");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.SetTriangles({0, 1, 2});
  // Shapes are numbered in the order they are added, so "open" is 0 and "smile" is 1; the index
  // and weight checks below rely on that.
  mesh.AddBlendShapeFrame("open", 100, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {}, {});
  mesh.AddBlendShapeFrame("smile", 100, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {}, {});
  GameObject* root = GameObject::Create("root");
  GameObject* body = GameObject::Create("Body", root->GetTransform());
  auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
  renderer->SetSharedMesh(&mesh);
  EXPECT_EQ(renderer->BlendShapeIndex("smile"), 1);
  EXPECT_EQ(renderer->BlendShapeIndex("frown"), -1);
  AnimationClip clip("c");
  // The path "Body" names a child of the object the clip is sampled on. The weight rises from 0 at
  // 0 s to 100 at 1 s, so sampling at 0.5 s gives 50.
  clip.AddBlendShapeCurve("Body", "smile", AnimationCurve::Linear(0, 0, 1, 100));
  clip.SampleAnimation(*root, 0.5f);
  EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(1), 50);
  // The clip has no curve for "open", so its weight must stay untouched.
  EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0);
}

}  // namespace
}  // namespace platform
