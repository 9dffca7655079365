/*
 * Pins down when lifecycle hooks run and in which order, for scene builds, runtime additions,
 * activation, enabling, reparenting, destruction and quitting. Recorders append tagged lines to a
 * journal shared through the fixture, the host advances frames, and the tests compare the journal
 * with the expected sequence. Hooks such as Awake, OnEnable and OnDisable can run inside the call
 * that causes them, while Start, the updates and deferred destruction need a frame step. The host
 * must therefore be stepped before such effects are checked, and left alone where immediacy is the
 * point.
 */
#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/scene/world.h"
#include "tests/platform/support/hook_recorder.h"

namespace platform {
namespace {

using testing::HookRecorder;
using testing::Journal;

class LifecycleTest : public ::testing::Test {
 protected:
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  HeadlessHost host;

  // Every recorder added here writes to the same journal, so lines from different objects can be
  // compared by position; the tag tells them apart.
  HookRecorder* Add(GameObject* object, const std::string& tag) {
    return object->AddComponent<HookRecorder>(journal, tag);
  }
};

TEST_F(LifecycleTest, SceneBuildRunsEveryAwakeBeforeAnyStartAndStartBeforeUpdate) {
  // Registering only stores the builder; LoadScene runs it. Hooks are held back until the builder
  // has finished, so references set after AddComponent are already visible in Awake.
  host.Engine().Scenes().Register("build", [this] {
    GameObject* a = GameObject::Create("a");
    HookRecorder* ra = Add(a, "a");
    GameObject* b = GameObject::Create("b", a->GetTransform());
    Add(b, "b");
    // Set after AddComponent, as a scene sets its references: Awake must still see it.
    ra->peer = b;
  });
  ASSERT_TRUE(host.LoadScene("build"));
  EXPECT_EQ(journal->lines,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  host.Step(1);
  EXPECT_EQ(journal->lines,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                      "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                      "b.LateUpdate"}));
  auto* ra = World::Current()->Scene().Objects()[0]->GetComponent<HookRecorder>();
  EXPECT_EQ(ra->peerNameAtAwake, "b");
}

TEST_F(LifecycleTest, ComponentAddedAtRuntimeWakesAtOnceAndStartsNextFrame) {
  host.Step(1);
  GameObject* go = GameObject::Create("late");
  Add(go, "late");
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  host.Step(1);
  // Start must come directly before Update within the same frame. IndexOf gives -1 for a missing
  // line, so if neither hook had run this would compare 0 with -1 and fail.
  EXPECT_EQ(journal->IndexOf("late.Start") + 1, journal->IndexOf("late.Update"));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivationAndOnlyOnce) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  Add(child, "child");
  host.Step(2);
  EXPECT_TRUE(journal->lines.empty());
  // The child's own flag stays true; only the inactive parent makes it inactive in the hierarchy.
  // That is why activating the parent alone is enough to wake it.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(journal->Count("child.Awake"), 1);
  // Two activations give two OnEnable lines with one OnDisable between them, while Awake belongs
  // to the first activation only.
  EXPECT_EQ(journal->Count("child.OnEnable"), 2);
  EXPECT_EQ(journal->Count("child.OnDisable"), 1);
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherEnablesNorStartsUntilEnabled) {
  GameObject* go = GameObject::Create("go");
  HookRecorder* recorder;
  {
    // The batch puts off the hooks until the scope closes. Without it AddComponent would run Awake
    // and OnEnable at once, before SetEnabled(false) could take effect, and the journal would hold
    // an extra r.OnEnable.
    World::Batch batch(*World::Current());
    recorder = Add(go, "r");
    recorder->SetEnabled(false);
  }
  host.Step(2);
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"r.Awake"}));
  recorder->SetEnabled(true);
  // OnEnable already ran inside SetEnabled; Start still needs this frame, where it precedes the
  // first Update.
  host.Step(1);
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start",
                                                      "r.Update", "r.LateUpdate"}));
  recorder->SetEnabled(false);
  EXPECT_EQ(journal->lines.back(), "r.OnDisable");
  EXPECT_FALSE(recorder->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, DeferredDestroyTakesEffectAtEndOfFrameAndHandlesTestFalse) {
  GameObject* parent = GameObject::Create("parent");
  Add(parent, "p");
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  HookRecorder* childRecorder = Add(child, "c");
  // Handles are used because they can be tested after the object is gone, which the raw pointers
  // can't.
  Handle<GameObject> parentHandle(parent);
  Handle<HookRecorder> childHandle(childRecorder);

  Destroy(parent);
  EXPECT_TRUE(parentHandle);  // still there until the frame ends
  EXPECT_EQ(journal->IndexOf("p.OnDestroy"), -1);
  host.Step(1);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  // Disable hooks for the whole tree come before any destruction hook.
  EXPECT_LT(journal->IndexOf("c.OnDisable"), journal->IndexOf("p.OnDestroy"));
  // Destruction goes from the parent down: the parent's OnDestroy precedes its child's.
  EXPECT_LT(journal->IndexOf("p.OnDestroy"), journal->IndexOf("c.OnDestroy"));
  EXPECT_TRUE(World::Current()->Scene().Objects().empty());
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsScaledSeconds) {
  Handle<GameObject> go(GameObject::Create("go"));
  Destroy(go.Get(), 0.5f);
  // 0.4 s is short of the 0.5 s delay, so the object is still there; the next step brings the
  // total to 0.6 s, past the delay.
  host.StepSeconds(0.4);
  EXPECT_TRUE(go);
  host.StepSeconds(0.2);
  EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DestroyImmediateActsAtOnceAndSkipsDestroyHookIfNeverCreated) {
  GameObject* sleeping = GameObject::Create("sleeping");
  sleeping->SetActive(false);
  Add(sleeping, "s");
  GameObject* awake = GameObject::Create("awake");
  HookRecorder* recorder = Add(awake, "a");
  Handle<HookRecorder> handle(recorder);

  DestroyImmediate(recorder);  // a single component
  EXPECT_FALSE(handle);
  EXPECT_TRUE(awake->IsAlive());
  EXPECT_EQ(awake->GetComponent<HookRecorder>(), nullptr);
  // The sleeping object never ran Awake, so removing it adds no line: neither s.OnDisable nor
  // s.OnDestroy appears in the journal.
  DestroyImmediate(sleeping);
  EXPECT_EQ(journal->lines,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, BehaviourDestroyingItsOwnObjectInUpdateIsSafe) {
  struct SelfDestroyer : Behaviour {
    int updates = 0;
    void Update() override {
      // Counted before the destroy call, so that no member is touched once the object that owns
      // this component is gone.
      ++updates;
      DestroyImmediate(GetGameObject());
    }
  };
  GameObject* go = GameObject::Create("go");
  go->AddComponent<SelfDestroyer>();
  GameObject* other = GameObject::Create("other");
  Add(other, "o");
  host.Step(3);
  EXPECT_EQ(journal->Count("o.Update"), 1);  // the rest of the frame went on
  EXPECT_EQ(World::Current()->Scene().Objects().size(), 1u);
}

TEST_F(LifecycleTest, QuitReachesEveryCreatedComponent) {
  GameObject* go = GameObject::Create("go");
  Add(go, "a");
  GameObject* sleeping = GameObject::Create("sleeping");
  sleeping->SetActive(false);
  Add(sleeping, "s");
  host.Engine().Quit();
  EXPECT_EQ(journal->Count("a.Quit"), 1);
  // The recorder on the inactive object was never woken, and a component that had no Awake gets no
  // Quit either.
  EXPECT_EQ(journal->Count("s.Quit"), 0);
  EXPECT_TRUE(host.Engine().QuitRequested());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
  GameObject* inactive = GameObject::Create("inactive");
  inactive->SetActive(false);
  GameObject* go = GameObject::Create("go");
  Add(go, "g");
  // Reparenting changes the effective state at once, so OnDisable runs inside SetParent with no
  // frame step. Moving back to the root undoes it in the same way.
  go->GetTransform()->SetParent(inactive->GetTransform());
  EXPECT_FALSE(go->ActiveInHierarchy());
  EXPECT_EQ(journal->lines.back(), "g.OnDisable");
  go->GetTransform()->SetParent(nullptr);
  EXPECT_TRUE(go->ActiveInHierarchy());
  EXPECT_EQ(journal->lines.back(), "g.OnEnable");
}

}  // namespace
}  // namespace platform
