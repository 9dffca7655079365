/*
 * Covers small serializable value types: optional values, two-bound ranges, and a dictionary and
 * hash set that are stored as plain lists. An optional holds a stored value beside an in-use flag,
 * and the flag decides whether reads and writes reach that value. For the containers, SetStored
 * followed by OnAfterDeserialize stands for loading from lists, while the cereal round trips run
 * saving and loading together.
 */
#include <gtest/gtest.h>

#include <cereal/archives/binary.hpp>
#include <cereal/archives/xml.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/unordered_map.hpp>
#include <sstream>

#include "core/optional_values.h"
#include "core/range_value.h"
#include "core/serializable_dictionary.h"
#include "core/serializable_hash_set.h"
#include "platform/core/log.h"

namespace core {
namespace {

using platform::LogCapture;
using platform::LogLevel;

TEST(OptionalValueTest, MadeWithAValueIsInUse) {
  OptionalInt five(5);
  EXPECT_TRUE(five.InUse());
  EXPECT_EQ(five.Value(), 5);
  EXPECT_EQ(five.ToString(), "InUse: True, Value: 5");
}

TEST(OptionalValueTest, NotInUseWarnsOnReadAndWriteAndKeepsTheStoredValue) {
  LogCapture log;
  // A default-made optional is not in use, so the write that follows is refused with a warning.
  OptionalInt value;
  value.SetValue(3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "core::OptionalInt: NOT in use!"));
  value.SetInUse(true);
  EXPECT_EQ(value.Value(), 0);  // the write was ignored
  value.SetValue(3);
  EXPECT_EQ(value.Value(), 3);
  // Clearing the flag hides the stored 3 without erasing it, which is why ToString still shows it
  // below.
  value.SetInUse(false);
  // Dropping the earlier warnings lets the count below cover just the one read.
  log.Clear();
  EXPECT_EQ(value.Value(), 0);  // the default, not the stored 3
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(value.ToString(), "InUse: False, Value: 3");
}

TEST(OptionalValueTest, DefaultsAreZeroEmptyAndTransparent) {
  LogCapture log;
  OptionalVector3 vector;
  vector.SetInUse(true);
  EXPECT_EQ(vector.Value(), platform::Vector3(0, 0, 0));
  OptionalColor color;
  color.SetInUse(true);
  EXPECT_EQ(color.Value(), platform::Color(0, 0, 0, 0));
  EXPECT_EQ(color.ToString(), "InUse: True, Value: RGBA(0, 0, 0, 0)");
  OptionalString text;
  EXPECT_EQ(text.Value(), "");
  EXPECT_TRUE(log.Contains("core::OptionalString: NOT in use!"));
  OptionalSprite sprite;
  EXPECT_EQ(sprite.ToString(), "InUse: False, Value: null");
  OptionalRect rect;
  rect.SetInUse(true);
  EXPECT_EQ(rect.Value(), platform::Rect(0, 0, 0, 0));
}

TEST(OptionalValueTest, LayerMaskFromAnIntKeepsTheBits) {
  // The value 0b101 sets bits 0 and 2. Contains takes a layer index, not a mask, so 2 is found and
  // 1 is not.
  OptionalLayerMask mask(0b101);
  EXPECT_EQ(mask.Value(), LayerMask(5));
  EXPECT_TRUE(mask.Value().Contains(2));
  EXPECT_FALSE(mask.Value().Contains(1));
  EXPECT_TRUE(mask.ValueIsEquals(&mask));
}

TEST(OptionalValueTest, EqualityCases) {
  // The unused pair stores 0 and 9. They must still compare equal, because a stored value does not
  // count while the flag is off.
  OptionalInt unusedA, unusedB(9);
  unusedB.SetInUse(false);
  OptionalInt five(5), otherFive(5), six(6);
  struct Case {
    const char* name;
    const OptionalValue<int32_t>* a;
    const OptionalValue<int32_t>* b;
    bool equal;
  };
  const Case cases[] = {
      {"both unused, different stored values", &unusedA, &unusedB, true},
      {"same value", &five, &otherFive, true},
      {"different value", &five, &six, false},
      {"flags differ", &five, &unusedA, false},
      {"other is null", &five, nullptr, false},
      {"static: null and null", nullptr, nullptr, true},
      {"static: null and value", nullptr, &five, false},
  };
  for (const Case& c : cases) {
    // The static form accepts null on either side, which a member call could not do for its left
    // operand.
    EXPECT_EQ(OptionalValue<int32_t>::ValueIsEquals(c.a, c.b), c.equal) << c.name;
  }
  // An empty handle passed to the constructor still puts the optional in use, so this compares two
  // null values and not two unused optionals.
  OptionalSprite noneA(platform::Handle<platform::Sprite>{}),
      noneB(platform::Handle<platform::Sprite>{});
  EXPECT_TRUE(noneA.ValueIsEquals(&noneB));  // null references in use are equal
}

TEST(OptionalValueTest, RoundTripsThroughCereal) {
  OptionalString saved("brow");
  OptionalRect savedRect(platform::Rect(1, 2, 3, 4));
  std::stringstream stream;
  {
    // An archive may finish its output only when it is destroyed, so each one lives in a block
    // that ends before the stream is used again.
    cereal::BinaryOutputArchive out(stream);
    out(saved, savedRect);
  }
  OptionalString loaded;
  OptionalRect loadedRect;
  {
    cereal::BinaryInputArchive in(stream);
    // The binary form holds no names, so the values must be read in the order they were written.
    in(loaded, loadedRect);
  }
  EXPECT_TRUE(loaded.ValueIsEquals(&saved));
  EXPECT_TRUE(loadedRect.ValueIsEquals(&savedRect));
}

TEST(RangeValueTest, ShowsBothBounds) {
  EXPECT_EQ(RangeInt(1, 10).ToString(), "(1 <-> 10)");
  EXPECT_EQ(RangeFloat(0.5f, -1).ToString(), "(0.5 <-> -1)");  // no order enforced
  EXPECT_EQ(RangeVector2({1, 2}, {3, 4}).ToString(), "((1, 2) <-> (3, 4))");
}

TEST(SerializableDictionaryTest, RestoresOnlyCompletePairs) {
  SerializableDictionary<std::string, int> dict;
  // Three keys meet two values, so only the pairs a-1 and b-2 are complete, and c is dropped.
  dict.SetStored({"a", "b", "c"}, {1, 2});
  dict.OnAfterDeserialize();
  EXPECT_EQ(dict.size(), 2u);
  EXPECT_EQ(dict.at("b"), 2);
  EXPECT_FALSE(dict.contains("c"));
}

TEST(SerializableDictionaryTest, ARepeatedKeyKeepsItsFirstValueAndIsReported) {
  LogCapture log;
  SerializableDictionary<std::string, int> dict;
  dict.SetStored({"a", "a"}, {1, 2});
  dict.OnAfterDeserialize();
  // The first pair wins over the later one. The reported index counts from zero, so 1 is the
  // second "a".
  EXPECT_EQ(dict.at("a"), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "key at index 1 is listed twice"));
}

TEST(SerializableDictionaryTest, StoresItsPairsAsParallelListsThroughXml) {
  SerializableDictionary<std::string, int> saved{{"x", 1}, {"y", 2}, {"z", 3}};
  std::stringstream stream;
  {
    // The XML archive writes its closing tags in its destructor, so the block must end before the
    // text can be parsed.
    cereal::XMLOutputArchive out(stream);
    out(saved);
  }
  // Saving also fills the stored lists of the saved object itself. A hash map has no fixed order,
  // so the loop checks that key and value match at each index and expects no particular sequence.
  EXPECT_EQ(saved.StoredKeys().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(saved.at(saved.StoredKeys()[i]), saved.StoredValues()[i]);
  }
  SerializableDictionary<std::string, int> loaded;
  {
    cereal::XMLInputArchive in(stream);
    in(loaded);
  }
  using Map = std::unordered_map<std::string, int>;
  // The casts compare the two objects as plain maps, by their pairs alone.
  EXPECT_EQ(static_cast<const Map&>(loaded), static_cast<const Map&>(saved));
}

TEST(SerializableHashSetTest, RepeatedStoredElementsCollapse) {
  SerializableHashSet<int> set;
  set.SetStored({3, 1, 3, 2});
  set.OnAfterDeserialize();
  EXPECT_EQ(set.size(), 3u);
  // This element arrives after the list was restored, so saving must rebuild the stored list, or 7
  // would be missing after loading.
  set.insert(7);
  std::stringstream stream;
  {
    cereal::BinaryOutputArchive out(stream);
    out(set);
  }
  SerializableHashSet<int> loaded;
  {
    cereal::BinaryInputArchive in(stream);
    in(loaded);
  }
  EXPECT_EQ(loaded, (std::unordered_set<int>{1, 2, 3, 7}));
}

}  // namespace
}  // namespace core
