/*
 * Runs one sample value through three cloning routes, binary, XML and reflection, and checks that
 * each clone is equal but shares no pointee. The types describe their fields twice, in serialize
 * for the archives and in ReflectedFields for reflection, so a new field has to be added to both
 * or one route loses it. Sample builds the original and ExpectDeepCopy judges the clones.
 */
#include "game/common/deep_clone_tool.h"

#include <gtest/gtest.h>

#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "platform/core/log.h"

namespace game {
namespace {

struct Stroke {
  float width = 0;
  std::string pigment;
  static constexpr auto ReflectedFields() { return std::tuple{&Stroke::width, &Stroke::pigment}; }
  template <class Archive>
  void serialize(Archive& archive) {
    archive(CEREAL_NVP(width), CEREAL_NVP(pigment));
  }
  friend bool operator==(const Stroke&, const Stroke&) = default;
};

struct Design {
  int level = 0;
  std::vector<Stroke> strokes;
  std::unique_ptr<Stroke> highlight;
  std::shared_ptr<Stroke> shared;
  static constexpr auto ReflectedFields() {
    return std::tuple{&Design::level, &Design::strokes, &Design::highlight, &Design::shared};
  }
  template <class Archive>
  void serialize(Archive& archive) {
    archive(CEREAL_NVP(level), CEREAL_NVP(strokes), CEREAL_NVP(highlight), CEREAL_NVP(shared));
  }
};

Design Sample() {
  Design design;
  design.level = 3;
  design.strokes = {{1.5f, "umber"}, {2, "ash"}};
  design.highlight = std::make_unique<Stroke>(Stroke{0.5f, "gold"});
  return design;  // `shared` stays null
}

// The literal 3 and the null shared pointer come from Sample, so the two functions must change
// together. A failed ASSERT leaves only this helper, and the remaining routes are still checked.
void ExpectDeepCopy(const Design& original, const Design* copy) {
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->level, 3);
  EXPECT_EQ(copy->strokes, original.strokes);
  ASSERT_NE(copy->highlight, nullptr);
  EXPECT_NE(copy->highlight.get(), original.highlight.get());
  EXPECT_EQ(*copy->highlight, *original.highlight);
  EXPECT_EQ(copy->shared, nullptr);
}

TEST(DeepCloneToolTest, EachCopyIsDeepAndEqual) {
  const Design original = Sample();
  ExpectDeepCopy(original, DeepCloneTool::DeepCopyByBinary(&original).get());
  ExpectDeepCopy(original, DeepCloneTool::DeepCopyByXml(&original).get());
  ExpectDeepCopy(original, DeepCloneTool::DeepCopyByReflection(&original).get());
}

TEST(DeepCloneToolTest, NullObjects) {
  EXPECT_EQ(DeepCloneTool::DeepCopyByBinary(static_cast<const Design*>(nullptr)), nullptr);
  EXPECT_EQ(DeepCloneTool::DeepCopyByXml(static_cast<const Design*>(nullptr)), nullptr);
  // Capturing starts after the first two calls, so the message looked for can only come from the
  // reflection route.
  platform::LogCapture log;
  EXPECT_EQ(DeepCloneTool::DeepCopyByReflection(static_cast<const Design*>(nullptr)), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                           "DeepCloneTool->DeepCopyByReflection: object is null"));
}

TEST(DeepCloneToolTest, ASharedPointeeIsCopiedNotShared) {
  Design original = Sample();
  original.shared = std::make_shared<Stroke>(Stroke{9, "ink"});
  auto copy = DeepCloneTool::DeepCopyByReflection(&original);
  ASSERT_NE(copy->shared, nullptr);
  // Comparing the pointers compares addresses, while the next line compares the strokes by value.
  // Both are needed to tell a copy from a shared or a default pointee.
  EXPECT_NE(copy->shared, original.shared);
  EXPECT_EQ(*copy->shared, *original.shared);
}

}  // namespace
}  // namespace game
