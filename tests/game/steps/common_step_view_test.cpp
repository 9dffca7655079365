/*
 * Raises step announcements and checks that a CommonStepView activates the objects in its list
 * when its own step is announced and deactivates them on any other, including when the list is
 * empty or holds a destroyed object.
 */
#include "game/steps/common_step_view.h"

#include <gtest/gtest.h>

#include "game/flow/game_action.h"
#include "platform/host/headless_host.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using platform::GameObject;

class CommonStepViewTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the host exists before the objects below are
  // created.
  platform::HeadlessHost host;
  GameObject* panel = GameObject::Create("cream panel");
  GameObject* prop = GameObject::Create("cream prop");

  CommonStepView* MakeView(GameStep step) {
    auto* view = GameObject::Create("view")->AddComponent<CommonStepView>();
    view->Step = step;
    view->HandleObjects = {panel, prop};
    return view;
  }
};

TEST_F(CommonStepViewTest, ObjectsShowExactlyWhileTheirStepIsAnnounced) {
  MakeView(GameStep::Cream);
  struct Case {
    GameStep announced;
    bool shown;
  };
  // Cream comes back after Final and is then repeated, so the objects must show again and stay
  // shown.
  const Case cases[] = {{GameStep::Start, false},   {GameStep::GuideLine, false},
                        {GameStep::Culling, false}, {GameStep::Microblading, false},
                        {GameStep::Cream, true},    {GameStep::Final, false},
                        {GameStep::Cream, true},    {GameStep::Cream, true}};
  for (const Case& c : cases) {
    GameAction::GameStep.Raise(c.announced);
    EXPECT_EQ(panel->ActiveSelf(), c.shown) << ToText(c.announced);
    EXPECT_EQ(prop->ActiveSelf(), c.shown) << ToText(c.announced);
  }
}

TEST_F(CommonStepViewTest, EmptyListAndDestroyedObjectsAreHarmless) {
  CommonStepView* empty = MakeView(GameStep::Culling);
  empty->HandleObjects.clear();
  MakeView(GameStep::Culling);
  // The second view still lists the destroyed prop; its panel must keep following the
  // announcements, both on and off.
  platform::DestroyImmediate(prop);
  GameAction::GameStep.Raise(GameStep::Culling);
  EXPECT_TRUE(panel->ActiveSelf());
  GameAction::GameStep.Raise(GameStep::Final);
  EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace game
