#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "tests/platform/support/hook_recorder.h"

namespace platform {
namespace {

using testing::HookRecorder;
using testing::Journal;

struct Counter : Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};

TEST(SceneLoad, ReloadDestroysTheSceneKeepsSurvivorsAndRebuildsAtEndOfFrame) {
  auto journal = std::make_shared<Journal>();
  HeadlessHost host;
  int builds = 0;
  host.Engine().Scenes().Register("mainGame", [&] {
    ++builds;
    GameObject::Create("level")->AddComponent<HookRecorder>(journal,
                                                            "level" + std::to_string(builds));
  });
  ASSERT_TRUE(host.LoadScene("mainGame"));
  GameObject* keeper = GameObject::Create("keeper");
  Counter* counter = keeper->AddComponent<Counter>();
  keeper->DontDestroyOnLoad();
  host.Step(3);

  ASSERT_TRUE(LoadScene("mainGame"));
  EXPECT_EQ(builds, 1);  // nothing happens before the end of the frame
  host.Step(1);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(journal->Count("level1.OnDestroy"), 1);
  EXPECT_EQ(journal->Count("level2.Awake"), 1);
  EXPECT_TRUE(keeper->IsAlive());
  EXPECT_EQ(counter->updates, 4);  // kept its state
  EXPECT_EQ(host.Engine().Scenes().ActiveSceneName(), "mainGame");
  EXPECT_EQ(World::Current()->Scene().Objects().size(), 2u);
}

// Only root objects survive a load: a child asked to is moved to the root, with a warning
// naming it and its parent, since it leaves what held it (a canvas no longer draws it).
TEST(SceneLoad, DontDestroyOnLoadOnAChildWarnsAndMovesItToTheRoot) {
  HeadlessHost host;
  host.Engine().Scenes().Register("mainGame", [] { GameObject::Create("level"); });
  ASSERT_TRUE(host.LoadScene("mainGame"));
  GameObject* holder = GameObject::Create("holder");
  GameObject* child = GameObject::Create("strip", holder->GetTransform());
  child->GetTransform()->SetPosition({1, 2, 3});
  LogCapture capture;
  child->DontDestroyOnLoad();
  EXPECT_EQ(child->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(child->GetTransform()->Position(), Vector3(1, 2, 3));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                               "GameObject->DontDestroyOnLoad: [strip] is a child of [holder]"));
  Handle<GameObject> kept = child;
  ASSERT_TRUE(LoadScene("mainGame"));
  host.Step(1);
  EXPECT_TRUE(kept);
  // A root asks quietly.
  capture.Clear();
  GameObject::Create("root")->DontDestroyOnLoad();
  EXPECT_EQ(capture.Entries().size(), 0u);
}

TEST(SceneLoad, UnknownSceneIsAnErrorAndTheCurrentSceneStays) {
  HeadlessHost host;
  host.Engine().Scenes().Register("mainGame", [] { GameObject::Create("level"); });
  ASSERT_TRUE(host.LoadScene("mainGame"));
  LogCapture capture;
  EXPECT_FALSE(LoadScene("nowhere"));
  host.Step(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[nowhere]"));
  EXPECT_EQ(host.Engine().Scenes().ActiveSceneName(), "mainGame");
  EXPECT_EQ(World::Current()->Scene().Objects().size(), 1u);
}

// The lookup walks the scene in creation order, inactive objects and children included, and a
// destroyed object's component is no longer found.
TEST(SceneLoad, FindFirstGivesTheEarliestMadeComponentOfItsType) {
  struct Marker : Behaviour {};
  EXPECT_EQ(World::FindFirst<Counter>(), nullptr);  // no world yet
  HeadlessHost host;
  GameObject* parent = GameObject::Create("parent");
  parent->AddComponent<Marker>();
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  Counter* first = child->AddComponent<Counter>();
  Counter* second = GameObject::Create("second")->AddComponent<Counter>();
  parent->SetActive(false);
  EXPECT_EQ(World::FindFirst<Counter>(), first);
  DestroyImmediate(child);
  EXPECT_EQ(World::FindFirst<Counter>(), second);
  EXPECT_EQ(World::FindFirst<HookRecorder>(), nullptr);
}

}  // namespace
}  // namespace platform
