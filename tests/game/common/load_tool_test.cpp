/*
 * Exercises copying templates into a scene, getting or adding components on the copies, and
 * copying data assets. The fixture supplies a running host, a template with a distinctive pose
 * that carries Marker but not Missing, and a parent moved away from the origin. Tests choose
 * Marker when a component should be found and Missing when it should be absent or added. Failures
 * are told apart by the returned null and by what LogCapture recorded, since some forms report an
 * error and others stay silent.
 */
#include "game/common/load_tool.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/resources/data_asset.h"
#include "platform/scene/behaviour.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using Option = LoadTool::TransStayOption;

struct Marker : platform::Behaviour {
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
};
struct Missing : platform::Behaviour {
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
};
// Required is pure and never overridden, so this type cannot be constructed and adding it has to
// fail.
struct Abstract : platform::Behaviour {
  virtual void Required() = 0;
};

// host is a member, so it exists before the constructor body creates objects. tmpl and parent are
// plain pointers that the fixture does not delete.
class LoadToolTest : public ::testing::Test {
 protected:
  LoadToolTest() {
    tmpl = GameObject::Create("template");
    // Position, rotation and scale all differ from the defaults, so a copy that drops or keeps the
    // template's pose shows it.
    tmpl->GetTransform()->SetLocalPose(Vector3(1, 2, 3), platform::EulerToQuat(Vector3(0, 90, 0)),
                                       Vector3(2, 2, 2));
    tmpl->AddComponent<Marker>();
    parent = GameObject::Create("parent")->GetTransform();
    // The offset makes local and world values differ. A copy at world x 1 has local x 1 - 10 = -9,
    // while one at local x 1 has world x 10 + 1 = 11.
    parent->SetPosition(Vector3(10, 0, 0));
  }
  static void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  }
  platform::HeadlessHost host;
  GameObject* tmpl;
  Transform* parent;
};

TEST_F(LoadToolTest, EachStayOptionPlacesTheCopy) {
  // Without a parent or an option the template's pose is not carried over: the copy sits at the
  // origin with scale 1 and no rotation, although the template has scale 2.
  GameObject* atRoot = LoadTool::Instantiate(tmpl);
  ASSERT_NE(atRoot, nullptr);
  EXPECT_EQ(atRoot->GetTransform()->Parent(), nullptr);
  ExpectNear(atRoot->GetTransform()->Position(), Vector3(0, 0, 0));
  ExpectNear(atRoot->GetTransform()->LocalScale(), Vector3(1, 1, 1));
  EXPECT_EQ(atRoot->GetTransform()->LocalRotation(), Quaternion(1, 0, 0, 0));

  GameObject* world = LoadTool::Instantiate(tmpl, parent, Option::World);
  EXPECT_EQ(world->GetTransform()->Parent(), parent);
  ExpectNear(world->GetTransform()->Position(), Vector3(1, 2, 3));
  ExpectNear(world->GetTransform()->LocalPosition(), Vector3(-9, 2, 3));

  GameObject* local = LoadTool::Instantiate(tmpl, parent, Option::Local);
  ExpectNear(local->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
  ExpectNear(local->GetTransform()->Position(), Vector3(11, 2, 3));
  ExpectNear(local->GetTransform()->LocalScale(), Vector3(2, 2, 2));

  // A value outside the enumeration is Non.
  GameObject* odd = LoadTool::Instantiate(tmpl, parent, static_cast<Option>(7));
  ExpectNear(odd->GetTransform()->LocalPosition(), Vector3(0, 0, 0));
}

// A template that is itself a child: its world pose is not its local values. Local gives the
// copy the template's local values, World its world pose, by either instantiation call.
TEST_F(LoadToolTest, AChildTemplateGivesItsOwnLocalValuesWithLocal) {
  Transform* holder = GameObject::Create("holder")->GetTransform();
  // The holder scales by 3, turns 90 degrees about z and shifts by 5. The template's local (1, 2,
  // 3) becomes (3, 6, 9), then (-6, 3, 9), and ends at world (-1, 3, 9).
  holder->SetLocalPose(Vector3(5, 0, 0), platform::EulerToQuat(Vector3(0, 0, 90)),
                       Vector3(3, 3, 3));
  // Passing false keeps the local values and lets the world pose change. Keeping the world pose
  // instead would rewrite the local values that the Local checks below expect.
  tmpl->GetTransform()->SetParent(holder, false);
  const Vector3 templateWorld = tmpl->GetTransform()->Position();
  // Guards the test itself: if world and local position were nearly equal, the checks below could
  // not tell Local from World.
  ASSERT_GT(glm::length(templateWorld - Vector3(1, 2, 3)), 1.0f);
  using Make = GameObject* (*)(const GameObject*, Transform*, Option);
  // Lambdas without captures convert to a plain function pointer, so both calls can run through
  // the same loop. Each wrapper also settles which overload is meant.
  const Make makers[] = {
      [](const GameObject* t, Transform* p, Option o) { return LoadTool::Instantiate(t, p, o); },
      [](const GameObject* t, Transform* p, Option o) {
        return LoadTool::InstantiateOrCreate(t, p, o);
      }};
  for (Make make : makers) {
    GameObject* local = make(tmpl, parent, Option::Local);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetTransform()->Parent(), parent);
    ExpectNear(local->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    ExpectNear(local->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    EXPECT_LT(platform::QuatAngle(local->GetTransform()->LocalRotation(),
                                  tmpl->GetTransform()->LocalRotation()),
              0.01f);
    GameObject* world = make(tmpl, parent, Option::World);
    ExpectNear(world->GetTransform()->Position(), templateWorld);
    // The template's scale 2 under the holder's scale 3 gives 6 on each axis, and the World copy
    // has to keep that under its new parent.
    ExpectNear(world->GetTransform()->LossyScale(), Vector3(6, 6, 6));
  }
}

// The null result for Missing does not mean that nothing was made. Each of the two calls leaves a
// copy under the parent, hence the count of before + 2, and a caller who gets null still has an
// object in the scene.
TEST_F(LoadToolTest, TypedInstantiateLeavesTheCopyWhenTheTemplateLacksTheType) {
  const size_t before = parent->ChildCount();
  EXPECT_NE(LoadTool::Instantiate<Marker>(tmpl, parent), nullptr);
  EXPECT_EQ(LoadTool::Instantiate<Missing>(tmpl, parent), nullptr);
  EXPECT_EQ(static_cast<size_t>(parent->ChildCount()), before + 2);
}

TEST_F(LoadToolTest, NullTemplatesAndEmptyPathsGiveNullSilently) {
  LogCapture log;
  EXPECT_EQ(LoadTool::Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
  // A default string_view has a null data pointer, while the one made from "" on the next line
  // points at real storage of length zero. Both count as an empty path.
  EXPECT_EQ(LoadTool::Instantiate(std::string_view()), nullptr);
  EXPECT_EQ(LoadTool::Instantiate<Marker>(std::string_view("")), nullptr);
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(LoadToolTest, InstantiateOrCreateWithAMissingPathMakesAnEmptyObject) {
  LogCapture log;
  GameObject* made = LoadTool::InstantiateOrCreate(std::string_view("nowhere/prefab"), parent);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "GameObject");
  EXPECT_EQ(made->GetTransform()->Parent(), parent);
  EXPECT_EQ(made->Components().size(), 1u);  // only the transform
  // The template has no Missing, so one is added to the copy. Finding Marker beside it shows that
  // the object came from the template and is not a fresh empty one.
  Missing* added = LoadTool::InstantiateOrCreate<Missing>(tmpl, parent);
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added->GetComponent<Marker>(), nullptr);  // a copy of the template
}

TEST_F(LoadToolTest, InstantiateFromAPathUsesTheTemplateResource) {
  // The resource is a root with one child, spark, and only the child carries Missing. The two
  // InChildren calls below depend on that layout.
  platform::Resources::RegisterBuiltIn<platform::Template>("fx/puff", [] {
    auto t = std::make_unique<platform::Template>("puff");
    GameObject* child = GameObject::Create("spark", t->Root()->GetTransform());
    child->AddComponent<Missing>();
    return t;
  });
  GameObject* puff = LoadTool::Instantiate(std::string_view("fx/puff"), parent);
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->GetTransform()->Parent(), parent);
  // Missing is found on the spark child of the new copy, so nothing has to be added.
  EXPECT_NE(LoadTool::InstantiateOrCreateInChildren<Missing>(std::string_view("fx/puff")), nullptr);
  // No object in the copy has Marker, so it is added. A child count of 1 identifies the root as
  // its owner, because spark has no children.
  Marker* onRoot = LoadTool::InstantiateOrCreateInChildren<Marker>(std::string_view("fx/puff"));
  ASSERT_NE(onRoot, nullptr);
  EXPECT_EQ(onRoot->GetTransform()->ChildCount(), 1);  // added to the copy's root
}

TEST_F(LoadToolTest, GetOrAddByTypeReportsAFailedAdd) {
  LogCapture log;
  GameObject* go = GameObject::Create("go");
  EXPECT_EQ(LoadTool::GetOrAddComponent(core::ComponentType::Of<Abstract>(), go), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "VeltLoad->GetOrAddComponent: component [Abstract] can NOT be added."));
  // Clearing first makes the count below cover the InChildren call alone, which must report the
  // failure once and not a second time through a nested call.
  log.Clear();
  EXPECT_EQ(LoadTool::GetOrAddComponentInChildren(core::ComponentType::Of<Abstract>(), go),
            nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // The generic forms fail without a message.
  log.Clear();
  EXPECT_EQ(LoadTool::GetOrAddComponent<Abstract>(go), nullptr);
  EXPECT_EQ(log.Entries().size(), 0u);
  // Found or added otherwise, once.
  platform::Component* marker = LoadTool::GetOrAddComponent(core::ComponentType::Of<Marker>(), go);
  // The generic form must find the component that the call by type has just added. An equal
  // pointer shows that no second Marker was made.
  EXPECT_EQ(LoadTool::GetOrAddComponent<Marker>(go), marker);
}

// The order of the two calls matters. The first, with true, finds the component on the inactive
// child. The second, with false, passes over that child and adds a new one to the root, which the
// first call would have returned had it come later.
TEST_F(LoadToolTest, InChildrenSearchesInactiveObjectsOnlyWhenAsked) {
  GameObject* root = GameObject::Create("root");
  GameObject* hidden = GameObject::Create("hidden", root->GetTransform());
  Missing* inHidden = hidden->AddComponent<Missing>();
  hidden->SetActive(false);
  EXPECT_EQ(LoadTool::GetOrAddComponentInChildren<Missing>(root, true), inHidden);
  Missing* added = LoadTool::GetOrAddComponentInChildren<Missing>(root, false);
  EXPECT_EQ(added->GetGameObject(), root);
}

TEST_F(LoadToolTest, RemoveComponentDestroysIt) {
  // A Handle can still be tested after its component is gone, which a raw pointer could not.
  platform::Handle<Marker> marker(tmpl->GetComponent<Marker>());
  LoadTool::RemoveComponent<Marker>(tmpl);
  // The template never had a Missing, so this call checks that removing an absent component does
  // no harm.
  LoadTool::RemoveComponent<Missing>(tmpl);
  host.Step();
  EXPECT_FALSE(marker);
}

struct Recipe : platform::DataAsset {
  int steps = 0;
  // A "steps" entry that is absent or not an integer is ignored and steps stays 0, so bad data
  // does not make this function return null.
  static std::unique_ptr<Recipe> FromJson(const nlohmann::json& json, std::string_view) {
    auto recipe = std::make_unique<Recipe>();
    if (json.contains("steps") && json["steps"].is_number_integer()) recipe->steps = json["steps"];
    return recipe;
  }
};

TEST_F(LoadToolTest, InstantiateOrCreateAssetsCopiesTheAssetOrNamesTheType) {
  platform::Resources::RegisterBuiltIn<Recipe>("recipes/basic", [] {
    auto r = std::make_unique<Recipe>();
    r->steps = 3;
    return r;
  });
  std::unique_ptr<Recipe> copy = LoadTool::InstantiateOrCreateAssets<Recipe>("recipes/basic");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->steps, 3);
  // The caller owns a separate object, so changing the copy leaves the loaded asset as it was.
  EXPECT_NE(copy.get(), platform::Resources::Load<Recipe>("recipes/basic").Get());
  LogCapture log;
  EXPECT_EQ(LoadTool::InstantiateOrCreateAssets<Recipe>("recipes/none"), nullptr);
  // The expected text contains the full type name, so renaming Recipe or moving it to another
  // namespace changes this message.
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "path is error or can not find \"game::(anonymous namespace)::Recipe\" "
                           "target"));
}

}  // namespace
}  // namespace game
