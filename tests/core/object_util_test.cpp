/*
 * Checks the helpers that copy template objects and that find, add or remove components. The
 * fixture builds a posed object carrying a Tool, and a parent moved along y, so that local, world
 * and reset placement give different results. Copies are judged by their transform and component
 * data, GetOrAddComponent by the returned pointer and the logged error, and removals by handles
 * that turn false after a host step.
 */
#include "core/object_util.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/scene/behaviour.h"

namespace core {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Vector3;
using Stay = TransformUtil::StayOption;

// The copy made by Clone carries the fields along, so the charge shows whether a component really
// came from the template.
struct Tool : platform::Behaviour {
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  int charge = 0;
};
// The fixture's template does not carry this type, so a lookup there fails until a test adds it.
struct Missing : platform::Behaviour {
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
};
// The pure virtual method rules out constructing this class, so adding it has to fail at run time
// with a null result.
struct Abstract : platform::Behaviour {
  virtual void Required() = 0;
};

class ObjectUtilTest : public ::testing::Test {
 protected:
  ObjectUtilTest() {
    tmpl = GameObject::Create("razor");
    tmpl->GetTransform()->SetLocalPose(Vector3(1, 2, 3), platform::EulerToQuat(Vector3(0, 0, 45)),
                                       Vector3(3, 3, 3));
    tmpl->AddComponent<Tool>()->charge = 4;
    parent = GameObject::Create("tray")->GetTransform();
    parent->SetPosition(Vector3(0, 10, 0));
  }
  int SceneObjects() { return static_cast<int>(host.Engine().GetWorld().Scene().Objects().size()); }
  // Members are constructed before the constructor body runs, so the host already exists when the
  // body creates the scene objects.
  platform::HeadlessHost host;
  GameObject* tmpl;
  platform::Transform* parent;
};

TEST_F(ObjectUtilTest, InstantiatePlacesTheCopyByTheStayOption) {
  GameObject* atRoot = ObjectUtil::Instantiate(tmpl);  // Local, scene root
  EXPECT_EQ(atRoot->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(atRoot->GetTransform()->LocalPosition(), Vector3(1, 2, 3));

  GameObject* local = ObjectUtil::Instantiate(tmpl, parent);
  EXPECT_EQ(local->GetTransform()->Parent(), parent);
  EXPECT_EQ(local->GetTransform()->LocalPosition(), Vector3(1, 2, 3));

  GameObject* world = ObjectUtil::Instantiate(tmpl, parent, Stay::World);
  // The template's world height of 2 is kept although the parent sits at 10, so the local height
  // becomes -8. Under the Local option the same copy would stand at 12. The tolerance allows for
  // rounding in the conversion.
  EXPECT_NEAR(world->GetTransform()->Position().y, 2.0f, 1e-5f);

  GameObject* reset = ObjectUtil::Instantiate(tmpl, parent, Stay::Reset);
  EXPECT_EQ(reset->GetTransform()->LocalPosition(), Vector3(0, 0, 0));
  // This is the identity rotation, so the template's 45 degree turn is dropped along with its
  // position and scale.
  EXPECT_EQ(reset->GetTransform()->LocalRotation(), platform::Quaternion(1, 0, 0, 0));
  EXPECT_EQ(reset->GetTransform()->LocalScale(), Vector3(1, 1, 1));
}

TEST_F(ObjectUtilTest, TypedInstantiateCopiesNothingWhenTheTemplateLacksTheType) {
  const int before = SceneObjects();
  // The type must be looked up on the template before anything is copied; otherwise a failed call
  // would leave a stray object, which the count below would show.
  EXPECT_EQ(ObjectUtil::Instantiate<Missing>(tmpl, parent), nullptr);
  EXPECT_EQ(SceneObjects(), before);
  Tool* copy = ObjectUtil::Instantiate<Tool>(tmpl, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->charge, 4);
  EXPECT_NE(copy, tmpl->GetComponent<Tool>());
  EXPECT_EQ(ObjectUtil::Instantiate<Tool>(static_cast<const Tool*>(nullptr)), nullptr);
}

TEST_F(ObjectUtilTest, InstantiateOrCreateMakesAnEmptyObjectForNoTemplate) {
  // A null template leads to a new object with the default name, and the parent still applies to
  // it.
  Missing* made = ObjectUtil::InstantiateOrCreate<Missing>(static_cast<const Missing*>(nullptr),
                                                           parent, Stay::Reset);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject()->Name(), "GameObject");
  EXPECT_EQ(made->GetTransform()->Parent(), parent);
  Missing* added = ObjectUtil::InstantiateOrCreate<Missing>(tmpl);
  // The template exists but lacks Missing, so it is copied and the component is added to the copy.
  // Finding a Tool beside it shows that the object is not an empty one.
  EXPECT_NE(added->GetComponent<Tool>(), nullptr);
}

TEST_F(ObjectUtilTest, GetOrAddReportsAFailedAddInEveryForm) {
  LogCapture log;
  const std::string message =
      "GameObjectUtil->GetOrAddComponent: component [Abstract] can NOT be added.";
  // The three forms start from an object, a type value and a component. Each must return null and
  // log one error, hence the count of 3.
  EXPECT_EQ(ObjectUtil::GetOrAddComponent<Abstract>(tmpl), nullptr);
  EXPECT_EQ(GameObjectExtensions::GetOrAddComponent(tmpl, ComponentType::Of<Abstract>()), nullptr);
  EXPECT_EQ(ComponentExtensions::GetOrAddComponent<Abstract>(tmpl->GetComponent<Tool>()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, message));
  Missing* added = ObjectUtil::_GetOrAddComponent<Missing>(tmpl->GetComponent<Tool>());
  // The component was added through another component of the same object, and the second call must
  // find that one instead of adding another.
  EXPECT_EQ(ObjectUtil::GetOrAddComponent<Missing>(tmpl), added);
}

TEST_F(ObjectUtilTest, RemoveComponentDestroysOnlyTheFirstFound) {
  GameObject* go = GameObject::Create("two tools");
  // Handles are used because a raw pointer could not tell whether its component has been
  // destroyed.
  platform::Handle<Tool> first(go->AddComponent<Tool>());
  platform::Handle<Tool> second(go->AddComponent<Tool>());
  ObjectUtil::RemoveComponent<Tool>(go);
  host.Step();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  // The starting point is the component itself. It is the last Tool on its object, so it is also
  // the first one found.
  ComponentExtensions::RemoveComponent(second.Get(), ComponentType::Of<Tool>());
  host.Step();
  EXPECT_FALSE(second);
}

}  // namespace
}  // namespace core
