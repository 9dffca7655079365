/*
 * Checks that a file write either replaces the whole target or leaves the previous content in
 * place. Writes go to a temp file beside the target, which is then renamed over it; a fault switch
 * stops before the rename to imitate a crash. Reads give an empty optional when there is no
 * regular file to read.
 */
#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

TEST(AtomicFile, WritesCreateFoldersAndReplaceWholeFiles) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder / "a/b/file.bin";
  // The length is passed because the text holds a zero byte; without it the string would stop
  // after "x" instead of holding 5 bytes.
  const std::string binary("x\0y\n\xff", 5);
  ASSERT_TRUE(WriteFileAtomically(file, binary));
  EXPECT_EQ(ReadWholeFile(file), binary);
  ASSERT_TRUE(WriteFileAtomically(file, "short"));
  EXPECT_EQ(ReadWholeFile(file), "short");
  // An empty file is valid content: it reads back as an empty string, not as a missing file.
  ASSERT_TRUE(WriteFileAtomically(file, ""));
  EXPECT_EQ(ReadWholeFile(file), "");
  EXPECT_FALSE(std::filesystem::exists(folder / "a/b/file.bin.tmp"));
}

TEST(AtomicFile, AnInterruptedWriteLeavesTheOldFile) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder / "file.txt";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  const AtomicWriteFaults faults{.stopBeforeRename = true};
  EXPECT_FALSE(WriteFileAtomically(file, "new", &faults));
  EXPECT_EQ(ReadWholeFile(file), "old");
  EXPECT_EQ(ReadWholeFile(folder / "file.txt.tmp"), "new");
  // The next write goes through over the stale temp file.
  ASSERT_TRUE(WriteFileAtomically(file, "newer"));
  EXPECT_EQ(ReadWholeFile(file), "newer");
}

TEST(AtomicFile, FailuresAreLoggedWithThePath) {
  testing::TempFolder folder;
  LogCapture capture;
  // A regular file where a folder should be.
  ASSERT_TRUE(WriteFileAtomically(folder / "blocker", "x"));
  EXPECT_FALSE(WriteFileAtomically(folder / "blocker/child.txt", "y"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, (folder / "blocker/child.txt").string()));
  // A folder in the way of the target.
  std::filesystem::create_directories(folder / "dir");
  EXPECT_FALSE(WriteFileAtomically(folder / "dir", "z"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dir"));
  // A write that fails at its target must clean up its temp file, unlike the simulated crash,
  // which leaves it behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "dir.tmp"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST(AtomicFile, ReadingMissingOrNonRegularFilesGivesNothing) {
  testing::TempFolder folder;
  EXPECT_EQ(ReadWholeFile(folder / "missing"), std::nullopt);
  EXPECT_EQ(ReadWholeFile(folder.Path()), std::nullopt);
}

}  // namespace
}  // namespace platform
