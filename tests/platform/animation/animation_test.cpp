/*
 * Checks keyframe animation from the bottom up: curves, clips bound to an object tree, the by-name
 * Animation player, the layered Animator, and clips read from JSON. A clip's channels name their
 * targets by child path, a ClipBinding connects them to the objects under a root, and the players
 * work out a time and write the pose there. The tests read results from the jaw's transform and
 * from a fake renderer that records blend shape weights. Steps of 0.25 s keep the expected times
 * exact.
 */
#include <gtest/gtest.h>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/resources/resources.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/fake_blend_shapes.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

using testing::FakeBlendShapes;

TEST(AnimationCurveTest, InterpolatesLinearlyAndHoldsItsEnds) {
  // Sorted, the keys are (0, 0), (1, 10) and (2, 10): time 0.25 lies a quarter of the way up the
  // first span and gives 2.5, while -1 and 3 hold the first and last values.
  const AnimationCurve curve({{1, 10}, {0, 0}, {2, 10}});  // unsorted on purpose
  struct Case {
    float time, value;
  };
  for (const Case c :
       {Case{-1, 0}, Case{0, 0}, Case{0.25f, 2.5f}, Case{1, 10}, Case{1.5f, 10}, Case{3, 10}}) {
    EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
  }
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
  EXPECT_EQ(curve.EndTime(), 2.0f);
}

// A head with a jaw child and a face renderer, as the face model's clips address them.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    head = GameObject::Create("head");
    jaw = GameObject::Create("Jaw", head->GetTransform());
    GameObject* face = GameObject::Create("Face", head->GetTransform());
    // Only these two shapes exist, so the \"frown\" curve below finds no target.
    shapes = face->AddComponent<FakeBlendShapes>(std::vector<std::string>{"blink", "smile"});
    // Blink closes the eyes over one second while the jaw drops.
    blink.AddBlendShapeCurve("Face", "blink", AnimationCurve::Linear(0, 0, 1, 100));
    blink.AddTransformCurve("Jaw", AnimatedProperty::LocalPositionY,
                            AnimationCurve::Linear(0, 0, 1, -1));
    blink.AddTransformCurve("Jaw", AnimatedProperty::LocalEulerX,
                            AnimationCurve::Linear(0, 0, 1, 150));
    blink.AddBlendShapeCurve("Face", "frown", AnimationCurve::Constant(5));  // no such shape
    // The head has no \"Nose\" child; this channel must be passed over without stopping the
    // others.
    blink.AddTransformCurve("Nose", AnimatedProperty::LocalScaleX, AnimationCurve::Constant(2));
    // Reaches 100 only after 2 s and loops, so a weight of 50 means 1 s into the clip.
    smile.AddBlendShapeCurve("Face", "smile", AnimationCurve::Linear(0, 0, 2, 100));
    smile.SetWrapMode(WrapMode::Loop);
  }
  HeadlessHost host{HostSettings{.timeStep = 0.25f}};
  GameObject* head;
  GameObject* jaw;
  FakeBlendShapes* shapes;
  // The fixture owns the clips and hands them to the components by address.
  AnimationClip blink{"blink"};
  AnimationClip smile{"smile"};
};

TEST_F(AnimationTest, SamplingWritesTransformsAndBlendShapesAndSkipsMissingTargets) {
  // Set before sampling: the clip drives x alone, and this y has to survive it.
  jaw->GetTransform()->SetLocalEulerAngles(Vector3(0, 30, 0));
  ClipBinding binding(blink, *head);
  binding.Apply(0.5f);
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 50);
  EXPECT_FLOAT_EQ(jaw->GetTransform()->LocalPosition().y, -0.5f);
  // Past 90 degrees of x the angles read back differently; the unanimated y stays 30.
  binding.Apply(1.0f);
  const Quaternion expected = EulerToQuat(Vector3(150, 30, 0));
  EXPECT_NEAR(QuatAngle(jaw->GetTransform()->LocalRotation(), expected), 0, 1e-2f);
  // Steps back from 150 to 135 degrees, 0.9 of the way. The result must not build on angles read
  // back from the previous pose, which may be a different triple for the same rotation.
  binding.Apply(0.9f);
  EXPECT_NEAR(QuatAngle(jaw->GetTransform()->LocalRotation(), EulerToQuat(Vector3(135, 30, 0))), 0,
              1e-2f);
  EXPECT_FLOAT_EQ(shapes->Weight("smile"), 0);
  // Times beyond the clip clamp; a looping clip wraps.
  binding.Apply(7.0f);
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 100);
  // 3 s into a 2 s loop wraps to 1 s, half of the rise to 100.
  smile.SampleAnimation(*head, 3.0f);
  EXPECT_FLOAT_EQ(shapes->Weight("smile"), 50);
}

TEST_F(AnimationTest, ADestroyedTargetIsSkipped) {
  ClipBinding binding(blink, *head);
  // The binding was made while the jaw was alive, so it has to notice the loss when applied and
  // still write the face.
  DestroyImmediate(jaw);
  binding.Apply(0.5f);
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 50);
}

TEST_F(AnimationTest, LegacyPlayerPlaysByNameAndStopsAOnceClipAtItsEnd) {
  auto* anim = head->AddComponent<Animation>();
  anim->SetClip(&blink);
  // A clip added with a name is found under that name alone, so its own name \"smile\" finds
  // nothing; SetClip uses the clip's own name.
  anim->AddClip(&smile, "grin");
  EXPECT_EQ(anim->GetClip("grin"), &smile);
  EXPECT_EQ(anim->GetClip("smile"), nullptr);
  EXPECT_FALSE(anim->IsPlaying());
  host.Step(2);  // playAutomatically: started in the first frame, then 2 × 0.25 s
  EXPECT_TRUE(anim->IsPlaying("blink"));
  EXPECT_FLOAT_EQ(anim->GetState("blink")->NormalizedTime(), 0.5f);
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 50);
  host.Step(2);
  // The step that reaches the end still writes the last pose before the state stops and rewinds to
  // 0.
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 100);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(anim->GetState("blink")->Time(), 0.0f);

  EXPECT_TRUE(anim->Play("grin"));
  // An unknown name fails without disturbing the clip that is playing.
  EXPECT_FALSE(anim->Play("nothing"));
  EXPECT_TRUE(anim->IsPlaying("grin"));
  // 2.5 s wraps to 0.5 s, a quarter of the 2 s rise.
  host.Step(10);  // 2.5 s of a 2 s loop
  EXPECT_TRUE(anim->IsPlaying("grin"));
  EXPECT_FLOAT_EQ(shapes->Weight("smile"), 25);
}

TEST_F(AnimationTest, SampleShowsEnabledStatesWithoutAdvancing) {
  auto* anim = head->AddComponent<Animation>();
  // Otherwise the clip would start by itself in the first frame.
  anim->playAutomatically = false;
  anim->SetClip(&blink);
  AnimationState* state = anim->GetState("blink");
  state->SetNormalizedTime(0.25f);
  anim->Sample();
  // Setting a time does not enable a state, and Sample passes over disabled ones.
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 0);  // not enabled
  state->SetEnabled(true);
  anim->Sample();
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 25);
  EXPECT_FLOAT_EQ(state->Time(), 0.25f);
}

// Adds a controller with two layers to the head. The base layer starts in \"idle\" and can run
// \"blink\", which leads back to \"idle\" at its end; the overlay starts in \"empty\", which has
// no clip, and so writes nothing until \"wide\" is played.
class AnimatorTest : public AnimationTest {
 protected:
  AnimatorTest() {
    AnimatorLayerDefinition base{"Base", {}, "idle"};
    // The last entry is the exit transition: on reaching normalized time 1.0 the state goes to
    // \"idle\".
    base.states.push_back({"blink", Handle<AnimationClip>(&blink), 1.0f, {{"idle", 1.0f}}});
    // The state is called \"idle\" but plays the smile clip; lookups go by state name.
    base.states.push_back({"idle", Handle<AnimationClip>(&smile), 1.0f, {}});
    controller.layers.push_back(base);
    AnimatorLayerDefinition overlay{"Overlay", {}, ""};
    overlay.states.push_back({"empty", {}, 1.0f, {}});
    overlay.states.push_back({"wide", Handle<AnimationClip>(&wide), 1.0f, {}});
    controller.layers.push_back(overlay);
    // The state holds a handle to the clip, so a curve added after the layer was stored is still
    // played.
    wide.AddBlendShapeCurve("Face", "smile", AnimationCurve::Constant(90));
    animator = head->AddComponent<Animator>();
    animator->SetController(&controller);
  }
  AnimationClip wide{"wide"};
  AnimatorController controller;
  Animator* animator;
};

TEST_F(AnimatorTest, PlaysAStateAtANormalizedTimeAndReportsIt) {
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("empty"));
  animator->Play("blink", 0, 0.5f);
  // Applies the requested state and writes its pose without moving time.
  animator->Advance(0);
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("blink"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 50);
  // Takes seconds rather than a share of the length; the clip lasts 1 s, so 0.25 is the same in
  // both.
  animator->PlayInFixedTime("blink", 0, 0.25f);
  animator->Advance(0);
  EXPECT_FLOAT_EQ(shapes->Weight("blink"), 25);
  // Without a time, a current state goes on where it is.
  animator->Play("blink");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, TakesTheExitTimeTransitionWithTheTimeLeftOver) {
  animator->Play("blink", 0, 0.0f);
  host.Step(3);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("blink"));
  host.Step(2);  // 1.25 s: blink ended at 1 s, idle has run 0.25 s
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("idle"));
  // The 0.25 s left over from \"blink\" are carried into the 2 s \"idle\" clip: 0.25 / 2 = 0.125.
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.125f);
  EXPECT_TRUE(info.loop);
}

TEST_F(AnimatorTest, LaterLayersOverwriteEarlierOnesAndUnknownStatesWarn) {
  animator->Play("idle", 0, 0.5f);
  animator->Advance(0);
  EXPECT_FLOAT_EQ(shapes->Weight("smile"), 50);
  animator->Play("wide");  // found on layer 1
  animator->Advance(0);
  // Both layers write the same shape; the later one replaces the 50 and does not add to it.
  EXPECT_FLOAT_EQ(shapes->Weight("smile"), 90);
  LogCapture log;
  animator->Play("dance", 0, 0.0f);
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "Animator->Play: no state [dance] on layer [0] of [head]"));
  animator->PlayInFixedTime("dance", 0, 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Animator->PlayInFixedTime: no state [dance] on layer [0] of [head]"));
  // The failed requests left layer 0 in its state.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  // Clips come in layer and state order, and the state without a clip adds no entry.
  EXPECT_EQ(controller.AnimationClips(),
            (std::vector<const AnimationClip*>{&blink, &smile, &wide}));
}

TEST(AnimationClipJsonTest, ReadsChannelsAndRejectsBadInput) {
  auto clip = AnimationClip::FromJson(
      R"({"name": "nod", "wrapMode": "Loop", "channels": [
          {"path": "", "property": "localEulerAngles.x", "keys": [[0, 0], [0.5, 20]]},
          {"path": "Face", "property": "blendShape.blink", "keys": [[1, 100]]}]})",
      "anim/nod");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "nod");
  EXPECT_TRUE(clip->IsLooping());
  // The length comes from the latest key over all channels: 1 s on the face against 0.5 s on the
  // root.
  EXPECT_EQ(clip->Length(), 1.0f);
  ASSERT_EQ(clip->Channels().size(), 2u);
  EXPECT_EQ(clip->Channels()[1].shapeName, "blink");

  struct Bad {
    const char* text;
    const char* message;
  };
  // Among the bad values, 1e300 is valid JSON but too large for a float, so it has to be refused
  // as not finite.
  const Bad cases[] = {
      {"[1, 2]", "[bad] is not a JSON object"},
      {"{", "[bad] is not a JSON object"},
      {R"({"channels": {}})", "has no \"channels\" array"},
      {R"({"channels": [{"keys": []}]})", "channel 0: \"property\" is missing"},
      {R"({"channels": [{"property": "colour.r", "keys": []}]})", "unknown property [colour.r]"},
      {R"({"channels": [{"property": "localScale.x", "keys": [[0]]}]})",
       "a key is not [time, value]"},
      {R"({"channels": [{"property": "localScale.x", "keys": [[0, 1e300]]}]})", "not two finite"},
      {R"({"length": -1, "channels": []})", "\"length\" is not a number of seconds"},
      {R"({"wrapMode": 3, "channels": []})", "\"wrapMode\" is not Once, Loop or ClampForever"},
  };
  for (const Bad& c : cases) {
    // A fresh capture per case keeps an earlier case's message from satisfying this one.
    LogCapture log;
    EXPECT_EQ(AnimationClip::FromJson(c.text, "bad"), nullptr) << c.text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.text;
  }
}

TEST(AnimationClipJsonTest, LoadsThroughResources) {
  testing::TempFolder folder;
  Resources::SetRoot(folder / "assets");
  ASSERT_TRUE(
      WriteFileAtomically(folder / "assets/anim/wave.json",
                          R"({"channels": [{"property": "localPosition.x", "keys": [[0, 1]]}]})"));
  // The type needs its loader registered before Resources can load it.
  AnimationClip::RegisterLoader();
  Handle<AnimationClip> clip = Resources::Load<AnimationClip>("anim/wave");
  ASSERT_TRUE(clip);
  // The JSON gives no name, so the last part of the resource path is used.
  EXPECT_EQ(clip->Name(), "wave");
  Resources::UnloadAll();
  Resources::SetRoot({});
}

}  // namespace
}  // namespace platform
