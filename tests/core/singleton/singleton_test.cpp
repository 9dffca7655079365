/*
 * Exercises singletons of three kinds: plain objects, scene components and data assets. Instance
 * returns the current object or asks a provider to make one, and InstanceContainer holds it under
 * its class. Creation, awake and destroy callbacks write to a shared Journal, which lets tests
 * check their order. Component tests run in a headless host, whose steps carry scene loads and
 * deferred destruction, while asset tests point the resource root at a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance_container.h"
#include "core/singleton/general_singleton.h"
#include "core/singleton/mono_singleton.h"
#include "core/singleton/scriptable_singleton.h"
#include "core/singleton/singleton_util.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/resources/resources.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace core::singleton {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// Callbacks append here in the order they run. The list lasts for the whole process, so a test
// that reads it has to clear it first.
std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Every test below uses its own singleton classes (the static state is per class).
template <int N>
struct Plain : GeneralDefaultSingleton<Plain<N>>, ISingletonCreateHandler {
  // This counts constructor runs for one N, including objects that a test makes itself.
  static inline int constructed = 0;
  Plain() { ++constructed; }
  void OnSingletonCreated() override { Journal().push_back("created"); }
};

TEST(GeneralSingletonTest, IsMadeOnceToldOnceAndBoundUnderItsClass) {
  Journal().clear();
  Plain<1>* first = Plain<1>::Instance();
  EXPECT_EQ(Plain<1>::Instance(), first);
  EXPECT_EQ(Plain<1>::constructed, 1);
  EXPECT_EQ(Journal(), std::vector<std::string>{"created"});
  EXPECT_EQ(InstanceContainer::Get<Plain<1>>(), first);
}

TEST(GeneralSingletonTest, AnInstanceBoundBeforehandIsReusedWithoutCallback) {
  Journal().clear();
  static Plain<2> bound;  // outlives the singleton's reference to it
  // The binding is made before the first Instance call, which then finds this object in the
  // container and does not run the provider.
  InstanceContainer::Bind(&bound);
  EXPECT_EQ(Plain<2>::Instance(), &bound);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(Plain<2>::constructed, 1);  // only `bound`
}

// The provider names Flaky and the base of Flaky names the provider, so one must be declared
// ahead. ProvideSingleton is defined only after Flaky is complete, because make_unique needs the
// full class.
struct Flaky;
struct FlakyProvider : ISingletonProvider<Flaky> {
  static inline int asked = 0;
  static inline bool fail = true;
  ProvidedSingleton<Flaky> ProvideSingleton() override;
};
struct Flaky : GeneralSingleton<Flaky, FlakyProvider> {};
ProvidedSingleton<Flaky> FlakyProvider::ProvideSingleton() {
  ++asked;
  // A null result is how a provider reports failure, and it leads to the logged error.
  if (fail) return nullptr;
  // Owned passes the ownership along with the object, so the provider keeps nothing.
  return ProvidedSingleton<Flaky>::Owned(std::make_unique<Flaky>());
}

TEST(GeneralSingletonTest, AFailedProviderIsReportedAndAskedAgainNextTime) {
  LogCapture log;
  EXPECT_EQ(Flaky::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "SingletonUtil->Create: can NOT create singleton [Flaky] by provider "
                           "[FlakyProvider]"));
  FlakyProvider::fail = false;
  // The failure is not remembered: this call asks the provider a second time, which brings the
  // count to 2.
  EXPECT_NE(Flaky::Instance(), nullptr);
  EXPECT_EQ(FlakyProvider::asked, 2);
}

TEST(SingletonUtilTest, DefaultResourcePathIsTheShortClassNameUnderSingleton) {
  EXPECT_EQ(SingletonUtil::DefaultResourcePath<Flaky>(), "singleton/Flaky");
  // The template argument is part of the short name, so two Plain classes get different paths.
  EXPECT_EQ(SingletonUtil::DefaultResourcePath<Plain<3>>(), "singleton/Plain<3>");
}

TEST(SingletonUtilTest, CallbacksSkipNullAndObjectsWithoutTheInterface) {
  Journal().clear();
  SingletonUtil::CallOnCreateIfPossible(static_cast<Plain<4>*>(nullptr));
  int plainValue = 0;
  // An int can implement no interface, so this call has to compile as well as do nothing.
  SingletonUtil::CallOnCreateIfPossible(&plainValue);
  // Making the instance adds the one "created" line found below; the awake call itself adds none.
  SingletonUtil::CallOnAwakeIfPossible(Plain<4>::Instance());  // has no awake handler
  EXPECT_EQ(Journal(), std::vector<std::string>{"created"});
}

// --- Component singletons ------------------------------------------------------------------

template <int N, bool Global = true, bool WholeObject = true>
struct Hud : MonoDefaultSingleton<Hud<N, Global, WholeObject>>,
             ISingletonCreateHandler,
             IMonoSingletonAwakeHandler,
             IMonoSingletonDestroyHandler {
  // The base class depends on the template parameters, so inherited names such as CloneAs are
  // found only through this->.
  std::unique_ptr<platform::Component> Clone() const override { return this->CloneAs(*this); }
  void OnSingletonCreated() override { Journal().push_back(Tag() + ".created"); }
  void OnSingletonAwake() override { Journal().push_back(Tag() + ".awake"); }
  void OnSingletonDestroy() override { Journal().push_back(Tag() + ".destroy"); }
  // The object's name marks the journal lines, so a test can tell which instance ran a callback.
  std::string Tag() const { return this->GetGameObject()->Name(); }

 protected:
  // A true value makes the object survive scene loads; with false it goes away with its scene.
  bool IsGlobal() const override { return Global; }
  // This decides what a duplicate takes with it: its whole object, or only the component.
  bool DestroyGameObjectIfDuplicate() const override { return WholeObject; }
};

class MonoSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    // The scenes build nothing, so any component found in them comes from the test itself or from
    // a provider.
    host.Engine().Scenes().Register("empty", [] {});
    host.Engine().Scenes().Register("other", [] {});
    host.LoadScene("empty");
  }
  void ReloadScene(const std::string& name) {
    platform::LoadScene(name);
    // The load is followed by one step, so callers see the new scene when this returns.
    host.Step();
  }
  platform::HeadlessHost host;
};

TEST_F(MonoSingletonTest, AProviderMadeInstanceAwakesThenIsCreatedAndSurvivesSceneLoads) {
  using X = Hud<1>;
  X* made = X::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject()->Name(), "_Singleton_Hud<1, true, true>");
  const std::string tag = made->Tag();
  // The component awakes while the provider is still making it, and the creation callback follows.
  // A scene-placed component gets the two in the opposite order.
  EXPECT_EQ(Journal(), (std::vector<std::string>{tag + ".awake", tag + ".created"}));
  EXPECT_TRUE(X::IsCreatedByProvider());
  EXPECT_EQ(InstanceContainer::Get<X>(), made);
  ReloadScene("other");
  EXPECT_EQ(X::Instance(), made);
  // Still two lines: neither the scene load nor the repeated Instance call runs a callback again.
  EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(MonoSingletonTest, AScenePlacedInstanceIsCreatedThenAwakesAndIsReturned) {
  using X = Hud<2>;
  X* placed = GameObject::Create("placed")->AddComponent<X>();
  // Both callbacks run inside AddComponent, so registration is complete before anyone calls
  // Instance.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"placed.created", "placed.awake"}));
  EXPECT_FALSE(X::IsCreatedByProvider());
  EXPECT_EQ(X::Instance(), placed);
  EXPECT_TRUE(placed->GetGameObject()->SurvivesSceneLoad());
}

TEST_F(MonoSingletonTest, ADuplicateWarnsAndDestroysItsWholeObjectAtTheEndOfTheFrame) {
  using X = Hud<3>;
  X* first = GameObject::Create("first")->AddComponent<X>();
  LogCapture log;
  GameObject* second = GameObject::Create("second");
  platform::Handle<GameObject> secondHandle(second);
  // This component awakes while the first is registered, so it is treated as the duplicate and the
  // first keeps its place.
  second->AddComponent<X>();
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Hud<3, true, true>->DestroyDuplicate: destroy self [second] because "
                           "instance [first] ALREADY exists."));
  EXPECT_TRUE(secondHandle);  // deferred
  host.Step();
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(X::Instance(), first);
  // The duplicate was neither told it was created nor that it woke.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"first.created", "first.awake"}));
}

TEST_F(MonoSingletonTest, ADuplicateCanDestroyOnlyItself) {
  using X = Hud<4, true, false>;
  GameObject::Create("first")->AddComponent<X>();
  LogCapture log;
  GameObject* second = GameObject::Create("second");
  platform::Handle<X> duplicate(second->AddComponent<X>());
  platform::Handle<GameObject> secondHandle(second);
  host.Step();
  // Only the component is gone after the step; the object that carried it stays.
  EXPECT_FALSE(duplicate);
  EXPECT_TRUE(secondHandle);
}

TEST_F(MonoSingletonTest, DestroyedStaysEmptyUntilAnotherComponentIsCreated) {
  using X = Hud<5>;
  GameObject* go = GameObject::Create("first");
  X* first = go->AddComponent<X>();
  platform::DestroyImmediate(go);
  EXPECT_EQ(Journal().back(), "first.destroy");
  EXPECT_TRUE(X::IsOnDestroying());
  EXPECT_EQ(InstanceContainer::Get<X>(), nullptr);
  (void)first;
  // Once its instance is destroyed, the class makes no replacement through the provider. Asking
  // twice shows that the first request does not reset that state.
  EXPECT_EQ(X::Instance(), nullptr);
  EXPECT_EQ(X::Instance(), nullptr);
  host.Step();
  EXPECT_EQ(X::Instance(), nullptr);  // still nothing made
  Journal().clear();
  // A new component awaking in the scene clears the destroyed state and registers like a first
  // instance, with both callbacks.
  X* again = GameObject::Create("again")->AddComponent<X>();
  EXPECT_FALSE(X::IsOnDestroying());
  EXPECT_EQ(X::Instance(), again);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"again.created", "again.awake"}));
}

TEST_F(MonoSingletonTest, APerSceneSingletonIsGoneAfterALoadUntilTheNextSceneMakesOne) {
  using X = Hud<6, false>;
  // The scene function runs on each load of the scene, so every visit gets a new component.
  host.Engine().Scenes().Register("withHud", [] { GameObject::Create("hud")->AddComponent<X>(); });
  ReloadScene("withHud");
  platform::Handle<X> first(X::Instance());
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->GetGameObject()->SurvivesSceneLoad());
  ReloadScene("other");
  EXPECT_FALSE(first);
  // The old instance went away with its scene, so this gives null and does not fall back to a
  // provider-made object.
  EXPECT_EQ(X::Instance(), nullptr);
  ReloadScene("withHud");
  X* second = X::Instance();
  ASSERT_NE(second, nullptr);
  // A provider-made object would carry a name starting with "_Singleton_", so "hud" shows that the
  // scene made this one.
  EXPECT_EQ(second->GetGameObject()->Name(), "hud");
}

TEST_F(MonoSingletonTest, TheAppQuitNoticeEndsTheInstance) {
  using X = Hud<7>;
  ASSERT_NE(X::Instance(), nullptr);
  // Quitting puts the class in the same state as a destroyed instance, so a late Instance call
  // makes no new object.
  host.Engine().Quit();
  EXPECT_TRUE(X::IsOnDestroying());
  EXPECT_EQ(X::Instance(), nullptr);
}

// A component made from the template registered at its default resource path.
template <int N>
struct Panel : MonoResourceDefaultSingleton<Panel<N>> {
  std::unique_ptr<platform::Component> Clone() const override { return this->CloneAs(*this); }
  int size = 0;
};

TEST_F(MonoSingletonTest, AResourceProviderInstantiatesTheTemplateAtTheDefaultPath) {
  using X = Panel<1>;
  // The path must equal the default one for this class, template argument included. The template
  // is built in code, so no asset file is needed.
  platform::Resources::RegisterBuiltIn<platform::Template>("singleton/Panel<1>", [] {
    auto tmpl = std::make_unique<platform::Template>("panel");
    // The value 7 differs from the default 0, so finding it on the made component proves that it
    // was copied from the template.
    tmpl->Root()->AddComponent<X>()->size = 7;
    return tmpl;
  });
  X* made = X::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->size, 7);
  EXPECT_TRUE(made->GetGameObject()->SurvivesSceneLoad());
}

TEST_F(MonoSingletonTest, AfterAFailedProviderASceneComponentRegistersInFull) {
  using X = Panel<2>;  // no template registered
  LogCapture log;
  EXPECT_EQ(X::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "SingletonUtil->Create: can NOT create singleton [Panel<2>] by "
                           "provider [ComponentResourceSingletonProvider<Panel<2> >]"));
  // The failed attempt must leave no state behind that makes this component look like a
  // provider-made one or a duplicate. It has to bind itself and become the instance on its own.
  X* placed = GameObject::Create("placed")->AddComponent<X>();
  EXPECT_EQ(InstanceContainer::Get<X>(), placed);
  EXPECT_EQ(X::Instance(), placed);
}

// --- Data-asset singletons -----------------------------------------------------------------

struct Tuning : ScriptableResourceDefaultSingleton<Tuning> {
  // This value stays when the asset has no numeric speed.
  float speed = 2.5f;
  static std::unique_ptr<Tuning> FromJson(const nlohmann::json& json, std::string_view) {
    auto tuning = std::make_unique<Tuning>();
    // Both the presence and the kind of the field are checked, because get<float> throws on a
    // value such as a string.
    if (auto speed = json.find("speed"); speed != json.end() && speed->is_number()) {
      tuning->speed = speed->get<float>();
    }
    return tuning;
  }
};

struct Palette : ScriptableResourceDefaultSingleton<Palette> {
  int colours = 0;
};

class ScriptableSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Resources::SetRoot(folder / "assets"); }
  void TearDown() override {
    // Loaded assets are dropped before the root is reset, so none from this folder reaches a later
    // test. The folder member is destroyed only after TearDown, so it still exists here.
    platform::Resources::UnloadAll();
    platform::Resources::SetRoot({});
  }
  platform::testing::TempFolder folder;
};

TEST_F(ScriptableSingletonTest, NoAssetGivesTheWarningAndAnInMemoryDefault) {
  LogCapture log;
  Palette* palette = Palette::Instance();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->colours, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "ScriptableResourceSingletonProvider<Palette>->ProvideSingleton: can "
                           "NOT load from resource path singleton/Palette, provide default."));
  // The in-memory default is kept as the instance, so a second call returns it instead of making
  // another.
  EXPECT_EQ(Palette::Instance(), palette);
  EXPECT_EQ(InstanceContainer::Get<Palette>(), palette);
}

TEST_F(ScriptableSingletonTest, TheAssetAtTheDefaultPathIsLoadedAndRemadeIfUnloaded) {
  // The file lies where the default path singleton/Tuning leads under the root set in SetUp, with
  // .json added.
  ASSERT_TRUE(platform::WriteFileAtomically(folder / "assets/singleton/Tuning.json",
                                            R"({"type": "Tuning", "speed": 4})"));
  Tuning* loaded = Tuning::Instance();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->speed, 4.0f);
  platform::Handle<Tuning> handle(loaded);
  platform::Resources::UnloadAll();
  EXPECT_FALSE(handle);
  // The unloaded object is gone, so this call has to notice that and load again. A speed of 4
  // instead of 2.5 shows that the file was read and no default was made.
  Tuning* again = Tuning::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->speed, 4.0f);
  // The container must follow to the new object, since its earlier binding referred to the
  // destroyed one.
  EXPECT_EQ(InstanceContainer::Get<Tuning>(), again);
}

}  // namespace
}  // namespace core::singleton
