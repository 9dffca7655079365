#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/host/headless_host.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"

namespace platform {
namespace {

class RectTransformTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  GameObject* root = GameObject::CreateUI("root");
  RectTransform* rootRect = GetRectTransform(root);
};

TEST_F(RectTransformTest, UiObjectsHaveARectTransformAndCopiesKeepItWithTheirRect) {
  ASSERT_NE(rootRect, nullptr);
  EXPECT_EQ(GetRectTransform(GameObject::Create("plain")), nullptr);
  rootRect->SetSizeDelta({400, 300});
  GameObject* child = GameObject::CreateUI("child", rootRect);
  RectTransform* childRect = GetRectTransform(child);
  childRect->SetAnchorMin({0, 0});
  childRect->SetAnchorMax({1, 0});
  childRect->SetSizeDelta({-20, 50});
  childRect->SetAnchoredPosition({0, 40});

  GameObject* copy = Instantiate(root, nullptr, false);
  RectTransform* copyChild = GetRectTransform(copy->GetTransform()->GetChild(0)->GetGameObject());
  ASSERT_NE(copyChild, nullptr);
  EXPECT_EQ(copyChild->AnchorMax(), Vector2(1, 0));
  EXPECT_EQ(copyChild->SizeDelta(), Vector2(-20, 50));
  EXPECT_EQ(copyChild->AnchoredPosition(), Vector2(0, 40));
  EXPECT_EQ(copyChild->GetRect().width, 380.0f);
}

TEST_F(RectTransformTest, TemplatesCopyUiChildrenAsUi) {
  Template tpl("point");
  GameObject* body = GameObject::CreateUI("body", tpl.Root()->GetTransform());
  GetRectTransform(body)->SetSizeDelta({64, 32});
  GameObject* copy = Instantiate(&tpl, rootRect, false);
  RectTransform* copied = GetRectTransform(copy->GetTransform()->GetChild(0)->GetGameObject());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->SizeDelta(), Vector2(64, 32));
}

}  // namespace
}  // namespace platform
