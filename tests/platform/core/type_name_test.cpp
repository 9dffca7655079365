/*
 * Checks that type names come out in full or without their namespaces, including those inside
 * template arguments.
 */
#include "platform/core/type_name.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/object.h"

namespace platform {
namespace {

// Lives in an unnamed namespace, so its full name has a qualifier that is no ordinary identifier.
struct LocalProbe {};

TEST(TypeNames, ShortNamesDropEveryNamespace) {
  EXPECT_EQ(FullTypeName<Object>(), "platform::Object");
  EXPECT_EQ(ShortTypeName<Object>(), "Object");
  EXPECT_EQ(TypeName<Handle<Object>>(), "Handle<Object>");
  EXPECT_EQ(ShortTypeName<LocalProbe>(), "LocalProbe");
  EXPECT_EQ(ShortTypeName<int>(), "int");
  using Table = std::map<int, Object*>;
  // Only the start is compared, because the map's allocator argument follows it.
  EXPECT_TRUE(ShortTypeName<Table>().starts_with("map<int, Object*, less<int>"))
      << ShortTypeName<Table>();
}

TEST(TypeNames, StripNamespacesHandlesNestedQualifiers) {
  struct Case {
    const char* full;
    const char* stripped;
  };
  // Pointer signs, commas and angle brackets must survive while the qualifiers around them go.
  const Case cases[] = {
      {"a::b::C", "C"},
      {"x::Outer<y::Inner, z::w::V>", "Outer<Inner, V>"},
      {"(anonymous namespace)::Hidden", "Hidden"},
      {"platform::(anonymous namespace)::Hidden*", "Hidden*"},
      {"Plain", "Plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripNamespaces(c.full), c.stripped);
}

}  // namespace
}  // namespace platform
