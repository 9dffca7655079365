/*
 * Samples animation clips at chosen times and reads the result from the weight of one blend shape.
 * The fixture gives a face two clips that drive the same shape, a ramp and a constant, so the
 * weight tells which clip was sampled and at what time. The tests cover the default clip, lookup
 * by name, and an animator with a controller.
 */
#include "core/animation_util.h"

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "tests/platform/support/fake_blend_shapes.h"

namespace core {
namespace {

using platform::AnimationCurve;
using platform::GameObject;

class AnimationUtilTest : public ::testing::Test {
 protected:
  AnimationUtilTest() {
    face = GameObject::Create("face");
    shapes =
        face->AddComponent<platform::testing::FakeBlendShapes>(std::vector<std::string>{"open"});
    // The ramp goes from 0 to 100 over 2 seconds, so each second is worth 50.
    open.AddBlendShapeCurve("", "open", AnimationCurve::Linear(0, 0, 2, 100));
    other.AddBlendShapeCurve("", "open", AnimationCurve::Constant(7));
    anim = face->AddComponent<platform::Animation>();
    // Without automatic play, the weight changes only when a test samples.
    anim->playAutomatically = false;
    anim->SetClip(&open);
    anim->AddClip(&other, "other");
  }
  platform::HeadlessHost host;
  GameObject* face;
  platform::testing::FakeBlendShapes* shapes;
  platform::AnimationClip open{"open"};
  platform::AnimationClip other{"other"};
  platform::Animation* anim;
};

TEST_F(AnimationUtilTest, SamplingTheDefaultClipAtItsEndLeavesTheStateDisabled) {
  // The empty name picks the default clip, and true makes the time a fraction of its length: 1
  // means 2 seconds, hence 100.
  AnimationUtil::Sample(anim, 1, {}, true);
  EXPECT_FLOAT_EQ(shapes->Weight("open"), 100);
  platform::AnimationState* state = AnimationUtil::GetAnimState(anim);
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(state->Enabled());
  host.Step(3);  // nothing runs on
  EXPECT_FLOAT_EQ(shapes->Weight("open"), 100);
  AnimationExtensions::Sample(anim, 0.5f);  // seconds
  EXPECT_FLOAT_EQ(shapes->Weight("open"), 25);
}

TEST_F(AnimationUtilTest, ClipsAreFoundByNameAndMissingOnesDoNothing) {
  AnimationUtil::Sample(anim, 0, "other");
  EXPECT_FLOAT_EQ(shapes->Weight("open"), 7);
  // Writes are counted because the weight alone would not show a clip being applied again with the
  // same value.
  const int writes = shapes->writes;
  AnimationUtil::Sample(anim, 0, "missing");
  EXPECT_EQ(AnimationUtil::GetAnimState(anim, "missing"), nullptr);
  EXPECT_EQ(shapes->writes, writes);
}

TEST_F(AnimationUtilTest, SamplingAnAnimatorShowsThePoseAtOnce) {
  platform::AnimatorController controller;
  controller.layers.push_back(
      {"Base", {{"opening", platform::Handle<platform::AnimationClip>(&open), 1, {}}}, ""});
  auto* animator = face->AddComponent<platform::Animator>();
  animator->SetController(&controller);
  // No host step comes between sampling and reading, so Sample itself must apply the pose. Half
  // the length is 1 second, giving 50; without the flag 0.5 means seconds, giving 25.
  AnimationUtil::Sample(animator, 0.5f, "opening", true);
  EXPECT_FLOAT_EQ(shapes->Weight("open"), 50);
  AnimationUtil::Sample(animator, 0.5f, "opening");
  EXPECT_FLOAT_EQ(shapes->Weight("open"), 25);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("opening"));
}

}  // namespace
}  // namespace core
