/*
 * Tests three singleton bases that differ in who creates the instance and when it becomes visible.
 * MonoSingleton makes its own scene object on request, SingletonBehaviour registers components
 * that are placed in a scene, and SingletonTool makes a plain object without a host. Their state
 * is static and outlives a single test, so each test picks its own number as template argument to
 * get a fresh class. Several tests ask for the instance from inside its own creation hook, where
 * the bases give different answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/mono_singleton.h"
#include "game/common/singleton_behaviour.h"
#include "game/common/singleton_tool.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Handle;
using platform::LogCapture;
using platform::LogLevel;

class SingletonBasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Engine().Scenes().Register("empty", [] {});
    host.LoadScene("empty");
  }
  // Steps a frame after asking for the load, so that the scene change has happened by the time
  // this returns.
  void Reload() {
    platform::LoadScene("empty");
    host.Step();
  }
  platform::HeadlessHost host;
};

// Each test uses classes of its own: the static state is per class.
template <int N>
struct Player : MonoSingleton<Player<N>> {
  static inline int awakened = 0;
  void Awake() override { ++awakened; }
};

TEST_F(SingletonBasesTest, MonoSingletonMakesOneObjectNamedTThatSurvivesLoads) {
  using P = Player<1>;
  P* first = P::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGameObject()->Name(), "T");
  EXPECT_EQ(P::awakened, 1);  // the creation hook ran inside the request
  EXPECT_EQ(P::Instance(), first);
  Reload();
  EXPECT_EQ(P::Instance(), first);
  EXPECT_EQ(P::awakened, 1);
}

TEST_F(SingletonBasesTest, MonoSingletonIgnoresScenePlacedComponentsAndReplacesADestroyedOne) {
  using P = Player<2>;
  P* placed = GameObject::Create("placed")->AddComponent<P>();
  P* made = P::Instance();
  // A component that was added by hand is not adopted as the instance; the request makes its own
  // object.
  EXPECT_NE(made, placed);
  // Immediate destruction means the next request meets the dead instance without a frame in
  // between.
  platform::DestroyImmediate(made->GetGameObject());
  P* remade = P::Instance();
  ASSERT_NE(remade, nullptr);
  EXPECT_EQ(remade->GetGameObject()->Name(), "T");
}

TEST_F(SingletonBasesTest, AfterTheQuitNoticeMonoSingletonReturnsNullAndWarnsInDevelopment) {
  using P = Player<3>;
  // The handle has to be taken before Quit, since afterwards Instance returns null even though the
  // component is still alive.
  Handle<P> live(P::Instance());
  host.Engine().Quit();
  const std::string warning =
      "[Singleton] game::(anonymous namespace)::Player<3> already destroyed on application quit. "
      "Won't create again - returning null.";
  // The development flag decides only whether the warning is logged. The null result is the same
  // in both rounds.
  for (bool development : {true, false}) {
    platform::App::SetDevelopmentBuild(development);
    LogCapture log;
    EXPECT_EQ(P::Instance(), nullptr);
    EXPECT_TRUE(live);  // the component still exists
    EXPECT_EQ(log.Contains(LogLevel::Warning, warning), development) << development;
  }
}

// Awake runs while Instance is still creating the object, so the nested request comes before the
// outer one has finished.
template <int N>
struct Reentrant : MonoSingleton<Reentrant<N>> {
  static inline bool asked = false;
  static inline Reentrant* seenInAwake = nullptr;
  void Awake() override {
    asked = true;
    seenInAwake = Reentrant::Instance();
  }
};

TEST_F(SingletonBasesTest, ARequestFromTheCreationHookGetsNullNotASecondInstance) {
  using R = Reentrant<1>;
  R* made = R::Instance();
  // seenInAwake starts out null, so the flag is needed to show that the hook really asked and was
  // given null.
  EXPECT_TRUE(R::asked);
  EXPECT_EQ(R::seenInAwake, nullptr);
  EXPECT_EQ(R::Instance(), made);
}

template <int N>
struct Manager : SingletonBehaviour<Manager<N>> {
  std::vector<std::string>* journal = nullptr;
  // The base runs first and may destroy this component as a duplicate, yet the code after it still
  // runs. Tests that need no journal leave the pointer null.
  void Awake() override {
    SingletonBehaviour<Manager<N>>::Awake();
    if (journal != nullptr) journal->push_back(this->GetGameObject()->Name());
  }
};
struct Other : platform::Behaviour {};

TEST_F(SingletonBasesTest, ASecondSingletonBehaviourDestroysOnlyItself) {
  using M = Manager<1>;
  M* first = GameObject::Create("first")->AddComponent<M>();
  GameObject* second = GameObject::Create("second");
  second->AddComponent<Other>();
  Handle<M> duplicate(second->AddComponent<M>());
  host.Step();
  EXPECT_FALSE(duplicate);
  // Only the duplicate component goes; its object and the other component on it stay.
  EXPECT_NE(second->GetComponent<Other>(), nullptr);
  EXPECT_EQ(M::instance(), first);
}

TEST_F(SingletonBasesTest, AnOverrideGoesOnAfterTheBaseDestroyedTheComponent) {
  using M = Manager<2>;
  std::vector<std::string> journal;
  GameObject* first = GameObject::Create("first");
  // An inactive object delays Awake until SetActive(true), which leaves time to set the journal.
  // On an active object Awake would run inside AddComponent, with journal still null, and record
  // nothing.
  first->SetActive(false);
  first->AddComponent<M>()->journal = &journal;
  first->SetActive(true);
  GameObject* second = GameObject::Create("second");
  second->SetActive(false);
  second->AddComponent<M>()->journal = &journal;
  second->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SingletonBasesTest, AfterASceneLoadTheNewScenesSingletonBehaviourRegisters) {
  using M = Manager<3>;
  host.Engine().Scenes().Register("level",
                                  [] { GameObject::Create("manager")->AddComponent<M>(); });
  platform::LoadScene("level");
  host.Step();
  Handle<M> first(M::instance());
  ASSERT_TRUE(first);
  // Loading the same scene again replaces the manager. The new one must register and not be taken
  // for a duplicate of the one that went with the old scene.
  platform::LoadScene("level");
  host.Step();
  EXPECT_FALSE(first);
  ASSERT_NE(M::instance(), nullptr);
}

template <int N>
struct Database : SingletonTool<Database<N>> {
  static inline int inits = 0;
  static inline Database* seenInInit = nullptr;
  bool ready = false;
  void Init() override {
    ++inits;
    // The nested request returns the object under construction, so it must be recorded before Init
    // runs. Otherwise this call would start another Init. Here ready is still false.
    seenInInit = Database::GetInstance();
    ready = true;
  }
};

TEST(SingletonToolTest, InitRunsOnceAndARequestInsideInitGetsTheSameObject) {
  using D = Database<1>;
  D* first = D::GetInstance();
  EXPECT_EQ(D::GetInstance(), first);
  EXPECT_EQ(D::inits, 1);
  EXPECT_EQ(D::seenInInit, first);
  EXPECT_TRUE(first->ready);
}

}  // namespace
}  // namespace game
