/*
 * Pins down the small helpers' answers to awkward input: text that is no 32-bit integer gives 0, a
 * lookup with no match gives null, and a missing animator, controller or clip gives length 0.
 */
#include "game/common/util.h"

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/scene/behaviour.h"

namespace game {
namespace {

using platform::GameObject;

TEST(UtilTest, ConvertStringToInt32) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // The whole text must be one number: outer spaces and a single sign pass, while "12abc" and
  // "1.5" give 0 rather than their leading digits. One past the largest value also gives 0 and is
  // not clamped. A 0 result therefore does not tell bad text from a real zero.
  const Case cases[] = {{"42", 42},        {"-17", -17},
                        {" +8 ", 8},       {"", 0},
                        {"abc", 0},        {"12abc", 0},
                        {"1.5", 0},        {"2147483647", 2147483647},
                        {"2147483648", 0}, {"-2147483648", INT32_MIN},
                        {"+-3", 0},        {"- 3", 0}};
  for (const Case& c : cases) EXPECT_EQ(Util::ConvertStringToInt32(c.text), c.value) << c.text;
  EXPECT_TRUE(Util::IsNullOrEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(Util::IsNullOrEmpty(""));
  EXPECT_FALSE(Util::IsNullOrEmpty(std::string_view(" ")));
}

TEST(UtilTest, ActiveObjectLookups) {
  platform::HeadlessHost host;
  GameObject* hiddenParent = GameObject::Create("hiddenParent");
  hiddenParent->SetActive(false);
  GameObject* shownParent = GameObject::Create("shownParent");
  GameObject* underHidden = GameObject::Create("underHidden", hiddenParent->GetTransform());
  GameObject* underShown = GameObject::Create("underShown", shownParent->GetTransform());
  underShown->SetActive(false);  // its own flag is not looked at
  GameObject* root = GameObject::Create("root");
  // The list form tests each entry's parent: null is skipped, root has no parent, underHidden's
  // parent is off, so underShown wins although it is off itself.
  EXPECT_EQ(
      Util::GetActiveGameObject(std::vector<GameObject*>{nullptr, root, underHidden, underShown}),
      underShown);
  EXPECT_EQ(Util::GetActiveGameObject(std::vector<GameObject*>{underHidden}), nullptr);

  GameObject* off = GameObject::Create("off", root->GetTransform());
  off->SetActive(false);
  GameObject* on = GameObject::Create("on", root->GetTransform());
  // The transform form looks below the given object and tests the child's own flag, so off is
  // passed over; on has no children and yields null.
  EXPECT_EQ(Util::GetActiveGameObject(root->GetTransform()), on);
  EXPECT_EQ(Util::GetActiveGameObject(on->GetTransform()), nullptr);

  struct Mark : platform::Behaviour {};
  root->AddComponent<Mark>();
  off->AddComponent<Mark>();
  on->AddComponent<Mark>();
  // Three objects carry Mark, yet two are returned.
  EXPECT_EQ(Util::GetT<Mark>(root->GetTransform()).size(), 2u);
}

TEST(UtilTest, ClipLengthComesFromTheAnimatorsController) {
  platform::HeadlessHost host;
  platform::AnimationClip blink("blink");
  blink.SetLength(0.75f);
  platform::AnimatorController controller;
  // The state "Blink" and its clip "blink" differ only in case, so the lookups below show which
  // name is matched and that case counts.
  controller.layers.push_back(
      {"Base", {{"Blink", platform::Handle<platform::AnimationClip>(&blink), 1, {}}}, ""});
  auto* animator = GameObject::Create("face")->AddComponent<platform::Animator>();
  EXPECT_EQ(Util::animClipLength(animator, "blink"), 0.0f);  // no controller yet
  animator->SetController(&controller);
  EXPECT_EQ(Util::animClipLength(animator, "blink"), 0.75f);
  EXPECT_EQ(Util::animClipLength(animator, "Blink"), 0.0f);  // the state's name, not the clip's
  EXPECT_EQ(Util::animClipLength(nullptr, "blink"), 0.0f);
}

}  // namespace
}  // namespace game
