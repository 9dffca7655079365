/*
 * Checks that a Handle reads as null once its Object is destroyed, and that copying an Object
 * keeps the name but gives the copy its own id and anchor.
 */
#include "platform/core/object.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Handle, TestsFalseOnceTheObjectIsGone) {
  Handle<Object> handle;
  EXPECT_FALSE(handle);
  {
    Object object("probe");
    handle = &object;
    EXPECT_TRUE(handle);
    EXPECT_EQ(handle->Name(), "probe");
  }
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST(Object, CopyIsANewObjectWithTheSameName) {
  Object original("a");
  Object copy(original);
  EXPECT_EQ(copy.Name(), "a");
  EXPECT_NE(copy.InstanceId(), original.InstanceId());
  EXPECT_NE(copy.Anchor(), original.Anchor());
}

}  // namespace
}  // namespace platform
