/*
 * Checks what Instantiate copies from an object hierarchy, a template or a single component, and
 * what it gives back for null or dead input. The tests build originals in the world that the
 * fixture's host sets up, call Instantiate, then compare the copy with its source. Hooks are
 * observed through one shared journal: recorders write tagged lines to it, and since a copied
 * recorder keeps its source's tag and journal, the order and number of lines show which objects
 * woke and when.
 */
#include "platform/scene/instantiate.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "tests/platform/support/hook_recorder.h"

namespace platform {
namespace {

using testing::HookRecorder;
using testing::Journal;

// A component that refers to things inside and outside its own hierarchy.
struct Linker : Behaviour {
  // These handles start out aimed at the original hierarchy. In the copy, those that pointed
  // inside it must point to the matching copied object or component, while those that pointed
  // outside must stay as they were.
  Handle<Transform> inside;
  Handle<HookRecorder> insideComponent;
  Handle<GameObject> outside;
  std::vector<Handle<GameObject>> list;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

// Has no Clone override, unlike Linker, so Instantiate leaves it out of the copy and logs a
// message while the object itself is still copied.
struct NotCopyable : Behaviour {};

class InstantiateTest : public ::testing::Test {
 protected:
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  HeadlessHost host;
};

TEST_F(InstantiateTest, CopyRemapsReferencesInsideTheHierarchyAndKeepsOutsideOnes) {
  GameObject* outside = GameObject::Create("outside");
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->GetTransform());
  child->GetTransform()->SetLocalPosition({1, 2, 3});
  child->SetLayer(5);
  auto* recorder = child->AddComponent<HookRecorder>(journal, "orig");
  auto* linker = root->AddComponent<Linker>();
  linker->inside = child->GetTransform();
  linker->insideComponent = recorder;
  linker->outside = outside;
  linker->list = {Handle<GameObject>(child), Handle<GameObject>(outside)};
  // Adding the recorder to a live object already logged the original's Awake and OnEnable.
  // Clearing them here means that the lines checked at the end can only come from the copy.
  journal->lines.clear();

  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "root(Clone)");
  auto* copiedLinker = copy->GetComponent<Linker>();
  ASSERT_NE(copiedLinker, nullptr);
  Transform* copiedChild = copy->GetTransform()->GetChild(0);
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_EQ(copiedChild->GetGameObject()->Name(), "child");
  EXPECT_EQ(copiedChild->GetGameObject()->Layer(), 5);
  EXPECT_EQ(copiedChild->LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(copiedLinker->inside.Get(), copiedChild);
  EXPECT_EQ(copiedLinker->insideComponent.Get(),
            copiedChild->GetGameObject()->GetComponent<HookRecorder>());
  EXPECT_EQ(copiedLinker->outside.Get(), outside);
  // The list mixes both kinds of reference, so remapping has to reach into containers and decide
  // element by element: entry 0 moves to the copied child, entry 1 stays on the outside object.
  EXPECT_EQ(copiedLinker->list[0].Get(), copiedChild->GetGameObject());
  EXPECT_EQ(copiedLinker->list[1].Get(), outside);
  // The original is untouched.
  EXPECT_EQ(linker->inside.Get(), child->GetTransform());
  // Creation hooks of the copy ran inside the call.
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"orig.Awake", "orig.OnEnable"}));
}

TEST_F(InstantiateTest, KeepsWorldPoseOrLocalValuesUnderTheNewParent) {
  GameObject* source = GameObject::Create("source");
  source->GetTransform()->SetPosition({1, 0, 0});
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 2});

  // With false the source's local values are kept and read in the parent's space: 10 + 2 * 1 gives
  // a world x of 12.
  GameObject* local = Instantiate(source, parent->GetTransform(), false);
  EXPECT_EQ(local->GetTransform()->LocalPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(local->GetTransform()->Position(), Vector3(12, 0, 0));

  // With true the world pose wins, so the local values must make up for the parent: local x
  // becomes (1 - 10) / 2 = -4.5 and local scale 0.5, which is why floats are compared with a
  // tolerance.
  GameObject* world = Instantiate(source, parent->GetTransform(), true);
  EXPECT_NEAR(world->GetTransform()->Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(world->GetTransform()->LossyScale().x, 1.0f, 1e-5f);
}

TEST_F(InstantiateTest, TemplatesNeverWakeAndTheirCopiesDo) {
  Template tmpl("razor");
  tmpl.Root()->AddComponent<HookRecorder>(journal, "t");
  GameObject* blade = GameObject::Create("blade", tmpl.Root()->GetTransform());
  blade->SetActive(false);
  blade->AddComponent<HookRecorder>(journal, "blade");
  host.Step(2);
  EXPECT_TRUE(journal->lines.empty());

  GameObject* copy = Instantiate(&tmpl);
  // Only the root's recorder wakes. The copied blade is inactive, so its hooks wait until it is
  // activated below.
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  Transform* copiedBlade = copy->GetTransform()->Find("blade");
  ASSERT_NE(copiedBlade, nullptr);
  EXPECT_FALSE(copiedBlade->GetGameObject()->ActiveSelf());  // the inactive flag came over
  copiedBlade->GetGameObject()->SetActive(true);
  EXPECT_EQ(journal->lines.back(), "blade.OnEnable");
}

TEST_F(InstantiateTest, ComponentTemplateReturnsTheCorrespondingCopy) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->GetTransform());
  auto* recorder = child->AddComponent<HookRecorder>(journal, "x");
  HookRecorder* copy = Instantiate(recorder);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, recorder);
  // The suffix goes to the top object of the copy. Here that is the child, whereas a child copied
  // along with its root keeps its plain name.
  EXPECT_EQ(copy->GetGameObject()->Name(), "child(Clone)");
  EXPECT_EQ(copy->GetTransform()->Parent(), nullptr);  // only the component's object is copied
}

TEST_F(InstantiateTest, NullOrDeadTemplatesGiveNullAndUncopyableComponentsAreReported) {
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  GameObject* go = GameObject::Create("go");
  go->AddComponent<NotCopyable>();
  // The capture has to exist before the call whose message it is meant to hold.
  LogCapture capture;
  GameObject* copy = Instantiate(go);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
  EXPECT_TRUE(capture.Contains("can NOT be copied"));
  DestroyImmediate(go);
  EXPECT_EQ(Instantiate(go), nullptr);
}

}  // namespace
}  // namespace platform
