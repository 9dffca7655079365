/*
 * Checks assorted helpers for shuffling a list, clearing children, reading touches, setting a
 * graphic's alpha and parsing dates. The scene and touch tests each start their own headless host,
 * and input is queued first and then made visible by a step. The parsing test is driven by a table
 * in which an empty result also implies one logged error.
 */
#include "game/common/tool_unit.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// The first item starts the result and each later one goes in front of some item already there,
// never after the last. With {a, b}, b can only land before a, so the result is {b, a} for every
// seed.
TEST(ToolUnitTest, RandomSortNeverAppendsSoTheFirstItemEndsLast) {
  EXPECT_EQ(ToolUnit::RandomSort(std::vector<char>{'a'}), std::vector<char>{'a'});
  for (uint32_t seed = 0; seed < 50; ++seed) {
    EXPECT_EQ(ToolUnit::RandomSort(std::vector<char>{'a', 'b'}, seed),
              (std::vector<char>{'b', 'a'}));
    const std::vector<int> list = {1, 2, 3, 4, 5, 6};
    std::vector<int> sorted = ToolUnit::RandomSort(list, seed);
    EXPECT_EQ(sorted.back(), 1);
    // Sorting the result and comparing it with the input shows that no item was lost or doubled.
    // It has to follow the check of back(), because it reorders the list in place.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, list);
  }
  EXPECT_EQ(ToolUnit::RandomSort(std::vector<char>{'a', 'b'}), (std::vector<char>{'b', 'a'}));
  EXPECT_TRUE(ToolUnit::RandomSort(std::vector<int>{}).empty());
}

TEST(ToolUnitTest, RemoveAllChildrenImmediateDetachesAtOnceAndDestroysAtFrameEnd) {
  platform::HeadlessHost host;
  auto* parent = GameObject::Create("parent")->GetTransform();
  parent->SetPosition(Vector3(5, 0, 0));
  GameObject* child = GameObject::Create("child", parent);
  platform::Handle<GameObject> handle(child);
  ToolUnit::RemoveAllChildrenImmediate(parent);
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_EQ(child->GetTransform()->Parent(), nullptr);
  // The child sat at its parent's position, world x 5, and must stay there once detached instead
  // of jumping to the origin.
  EXPECT_EQ(child->GetTransform()->Position(), Vector3(5, 0, 0));
  // Detaching is immediate but destruction is not: the child stays alive until the frame ends, so
  // pointers to it hold until the step below.
  EXPECT_TRUE(handle);
  host.Step();
  EXPECT_FALSE(handle);
}

TEST(ToolUnitTest, TouchPositionIsTheFirstTouch) {
  platform::HeadlessHost host;
  host.TouchDown(0, {100, 200});
  host.TouchDown(1, {300, 400});
  host.Step();
  EXPECT_EQ(ToolUnit::TouchPosition(), platform::Vector2(100, 200));
}

// SetGraphicAlpha works on this plain struct, so it needs only GetColor and SetColor and no scene
// object.
struct FakeGraphic {
  platform::Color color{0.2f, 0.4f, 0.6f, 1};
  platform::Color GetColor() const { return color; }
  void SetColor(const platform::Color& c) { color = c; }
};

TEST(ToolUnitTest, SetGraphicAlphaKeepsTheColour) {
  FakeGraphic graphic;
  ToolUnit::SetGraphicAlpha(&graphic, 0.25f);
  EXPECT_EQ(graphic.color, platform::Color(0.2f, 0.4f, 0.6f, 0.25f));
  // There is nothing to compare here; the call passes if it returns without touching the null
  // graphic. The cast gives the template its type.
  ToolUnit::SetGraphicAlpha(static_cast<FakeGraphic*>(nullptr), 0.5f);
}

TEST(ToolUnitTest, DecodeTimeMatchesThePatternExactly) {
  struct Case {
    const char* value;
    const char* format;
    std::optional<DateTime> expected;
  };
  // Parts that the pattern leaves out default to 1 for year, month and day and to 0 for the time,
  // so 12:30:05.250 falls on day 1 of year 1. Single letters accept one digit, and yy reads 24 as
  // 2024. Quoted text and a character after a backslash must match literally, as in the 'at ' and
  // T of the fourth case.
  const Case cases[] = {
      {"2024-02-29 23:59:58", "yyyy-MM-dd HH:mm:ss", DateTime{2024, 2, 29, 23, 59, 58, 0}},
      {"1/2/24", "d/M/yy", DateTime{2024, 2, 1, 0, 0, 0, 0}},
      {"12:30:05.250", "HH:mm:ss.fff", DateTime{1, 1, 1, 12, 30, 5, 250}},
      {"at 2020T07", "'at 'yyyy\\THH", DateTime{2020, 1, 1, 7, 0, 0, 0}},
      {"2023-02-29", "yyyy-MM-dd", std::nullopt},   // no such day
      {"2024-13-01", "yyyy-MM-dd", std::nullopt},   // no such month
      {"2024-1-01", "yyyy-MM-dd", std::nullopt},    // MM needs two digits
      {"2024-01-01x", "yyyy-MM-dd", std::nullopt},  // text left over
      {"2024-01", "yyyy-MM-dd", std::nullopt},      // text missing
      {"24:00", "HH:mm", std::nullopt},
      {"", "yyyy", std::nullopt},
      {"2024", "yyyyy", std::nullopt},
      {"x", "'x", std::nullopt},
  };
  for (const Case& c : cases) {
    platform::LogCapture log;
    EXPECT_EQ(ToolUnit::DecodeTime(c.value, c.format), c.expected) << c.value << " / " << c.format;
    // A successful parse must log no error and a failed one exactly one. The capture is made anew
    // for each case, so counts do not add up.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), c.expected ? 0 : 1) << c.value;
  }
  platform::LogCapture log;
  ToolUnit::DecodeTime("2024-13-01", "yyyy-MM-dd");
  EXPECT_TRUE(
      log.Contains("ToolUnit->DecodeTime: [2024-13-01] does NOT match the date format "
                   "[yyyy-MM-dd]"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(ToolUnitTest, IsUITouchedAsksTheEventSystemAboutTheFirstTouch) {
  // The screen has to be large enough to contain the second touch at (700, 1500).
  platform::HeadlessHost host{{.width = 1080, .height = 1920}};
  platform::GameObject* canvasObject = platform::GameObject::CreateUI("Canvas");
  canvasObject->AddComponent<platform::Canvas>();
  platform::GameObject* button =
      platform::GameObject::CreateUI("Button", canvasObject->GetTransform());
  auto* rect = platform::GetRectTransform(button);
  // With anchors and pivot all at (0, 0), the button covers 0 to 200 on both axes from the canvas
  // corner. The touch at (100, 100) falls inside it and the one at (700, 1500) outside.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({200, 200});
  button->AddComponent<platform::Image>();

  platform::LogCapture log;
  // Asking without a touch returns false like a miss does, and only the logged error tells the two
  // apart.
  EXPECT_FALSE(ToolUnit::IsUITouched());  // no touch at all
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "NO current touch"));

  host.TouchDown(0, {100, 100});
  host.Step();
  EXPECT_TRUE(ToolUnit::IsUITouched());
  host.TouchUp(0, {100, 100});
  // The extra frame lets the release of finger 0 pass before the same finger goes down elsewhere,
  // so the last check sees only the new touch.
  host.Step(2);
  host.TouchDown(0, {700, 1500});
  host.Step();
  EXPECT_FALSE(ToolUnit::IsUITouched());
}

}  // namespace
}  // namespace game
