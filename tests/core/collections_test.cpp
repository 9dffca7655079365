/*
 * Covers the small collection helpers and the rotating component. The helpers take pointers to
 * their containers, and a null pointer gives an empty result, a default value or no call at all.
 * The rotation test drives a host with a fixed time step, so the angles can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/dictionary_util.h"
#include "core/list_util.h"
#include "core/transform_rotate.h"
#include "platform/host/headless_host.h"
#include "platform/time/time.h"

namespace core {
namespace {

struct Entry {
  std::string name;
  int value;
};

TEST(DictionaryUtilTest, CreateKeepsTheFirstElementOfAKey) {
  // The key "a" comes twice. The entry with 1 is kept and the one with 3 dropped, which leaves two
  // keys.
  const std::vector<Entry> entries = {{"a", 1}, {"b", 2}, {"a", 3}};
  auto byName = DictionaryUtil::Create(&entries, [](const Entry& e) { return e.name; });
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->size(), 2u);
  EXPECT_EQ(byName->at("a").value, 1);
  auto values = DictionaryUtil::Create(
      &entries, [](const Entry& e) { return e.name; }, [](const Entry& e) { return e.value * 10; });
  EXPECT_EQ(values->at("a"), 10);
  // A null list gives no map at all, as opposed to an empty one. The cast is there because a bare
  // nullptr has no element type to deduce.
  EXPECT_FALSE(DictionaryUtil::Create(static_cast<const std::vector<Entry>*>(nullptr),
                                      [](const Entry& e) { return e.name; }));
}

TEST(DictionaryUtilTest, LookupsAndInsertions) {
  std::map<std::string, int> counts{{"x", 4}};
  EXPECT_EQ(DictionaryUtil::GetValue(&counts, "x"), 4);
  EXPECT_EQ(DictionaryExtensions::GetValue(&counts, "y"), 0);
  // GetValue only looks; a missing key reads as 0 and is not inserted. GetOrAddDefaultValue below
  // does insert it.
  EXPECT_FALSE(counts.contains("y"));
  EXPECT_EQ(DictionaryUtil::GetOrAddDefaultValue(&counts, "y"), 0);
  EXPECT_TRUE(counts.contains("y"));
  EXPECT_EQ(DictionaryUtil::GetValue(static_cast<std::map<std::string, int>*>(nullptr), "x"), 0);

  std::map<int, std::shared_ptr<Entry>> objects;
  std::shared_ptr<Entry> made = DictionaryUtil::GetOrAddNewValue(&objects, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DictionaryUtil::GetOrAddNewValue(&objects, 1), made);
  // The default of a shared pointer is null, so the key is added without an object, whereas
  // GetOrAddNewValue makes one.
  EXPECT_EQ(DictionaryUtil::GetOrAddDefaultValue(&objects, 2), nullptr);
  EXPECT_TRUE(objects.contains(2));
}

TEST(DictionaryUtilTest, ForEachVisitsPairsOrValuesAndSkipsNull) {
  const std::map<std::string, int> map{{"a", 1}, {"b", 2}};
  std::string keys;
  int sum = 0;
  DictionaryUtil::ForEach(&map, [&](const std::string& k, int v) {
    keys += k;
    sum += v;
  });
  // A callback with one parameter gets the values alone. Each pass adds 1 + 2, so the sum is 6
  // after both.
  DictionaryExtensions::ForEach(&map, [&](int v) { sum += v; });
  EXPECT_EQ(keys, "ab");
  EXPECT_EQ(sum, 6);
  DictionaryUtil::ForEach(static_cast<const std::map<std::string, int>*>(nullptr),
                          [&](int) { ++sum; });
  // An empty std::function would throw if it were called, so it has to be skipped.
  DictionaryUtil::ForEach(&map, std::function<void(int)>());
  EXPECT_EQ(sum, 6);
}

TEST(ListUtilTest, CreateAndRandomItems) {
  EXPECT_EQ(ListUtil::Create(3, 7), (std::vector<int>{7, 7, 7}));
  EXPECT_TRUE(ListUtil::CreateArray(-2, 7).empty());
  EXPECT_EQ(ListUtil::GetRandomItem(static_cast<const std::vector<int>*>(nullptr)), 0);
  const std::vector<int> empty;
  EXPECT_EQ(ListUtil::GetRandomItem(&empty), 0);
  const std::vector<int> items = {5, 6, 7};
  std::vector<int> seen(3, 0);
  // The items 5, 6 and 7 map to the slots 0 to 2. An even draw gives about 100 hits each, and the
  // bound of 50 lies some six standard deviations below that, so chance failures are negligible.
  for (int i = 0; i < 300; ++i) ++seen[ListUtil::GetRandomItem(&items) - 5];
  for (int n : seen) EXPECT_GT(n, 50);
}

TEST(TransformRotateTest, SpinsAboutTheChosenAxisByGameTime) {
  platform::HeadlessHost host(platform::HostSettings{.timeStep = 0.25f});
  auto* go = platform::GameObject::Create("fan");
  auto* rotate = go->AddComponent<TransformRotate>();
  EXPECT_EQ(rotate->speed, 10.0f);
  rotate->speed = 40;
  host.Step(5);  // 5 updates of 0.25 s at 40 degrees per second
  const float turned =
      platform::QuatAngle(go->GetTransform()->Rotation(), platform::Quaternion(1, 0, 0, 0));
  EXPECT_NEAR(turned, 50, 0.01f);
  EXPECT_NEAR(go->GetTransform()->EulerAngles().y, 50, 0.01f);
  rotate->axis = TransformRotate::AroundAxis::Non;
  host.Step(4);
  EXPECT_NEAR(go->GetTransform()->EulerAngles().y, 50, 0.01f);
  // With the time scale at 0 game time stands still, so steps no longer turn the object, even with
  // an axis chosen.
  platform::Time::SetTimeScale(0);
  rotate->axis = TransformRotate::AroundAxis::X;
  host.Step(4);
  EXPECT_NEAR(go->GetTransform()->EulerAngles().x, 0, 0.01f);
}

}  // namespace
}  // namespace core
