/*
 * Checks the tests made on an output location before a run starts, using real folders below a
 * temporary one. Preparing a folder creates the missing levels and verifies that files can be
 * written; preparing a file does this for its parent without creating the file itself. On refusal
 * the caller gets a message that opens with the option name it passed in. The tests also look at
 * the disk afterwards, because neither success nor refusal may leave a stray file behind.
 */
#include "app/output_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/platform/support/temp_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

TEST(PrepareWritableFolder, CreatesMissingFoldersAndLeavesNoProbeBehind) {
  TempFolder temp;
  const fs::path dir = temp / "run" / "nested" / "out";
  std::string error;
  ASSERT_TRUE(PrepareWritableFolder(dir, "--out", error)) << error;
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(fs::is_empty(dir));
  // A folder that is already there, with files in it, is fine and keeps them.
  std::ofstream(dir / "photo.png") << "png";
  ASSERT_TRUE(PrepareWritableFolder(dir, "--out", error)) << error;
  // Counts the entries: only photo.png may be there, so a second call neither removes it nor
  // leaves a probe file next to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(PrepareWritableFolder, RefusesWhatCannotTakeFilesNamingTheOptionFolderAndReason) {
  TempFolder temp;
  std::ofstream(temp / "file") << "not a folder";
  const fs::path locked = temp / "locked";
  fs::create_directories(locked);
  // Read and execute without write: the folder can be entered and listed, but nothing can be
  // created in it. That separates "not writable" for the folder itself from "cannot create" for
  // one below it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes into read-only folders anyway, so those cases only hold for other users.
  const bool root = ::geteuid() == 0;

  struct Case {
    fs::path dir;
    std::string error;
    bool needsNonRoot;
  };
  const Case cases[] = {
      {temp / "file", "--out " + (temp / "file").string() + ": exists and is not a folder", false},
      {temp / "file" / "sub",
       "--out " + (temp / "file" / "sub").string() + ": cannot create the folder (Not a directory)",
       false},
      {locked, "--out " + locked.string() + ": the folder is not writable (Permission denied)",
       true},
      {locked / "sub",
       "--out " + (locked / "sub").string() + ": cannot create the folder (Permission denied)",
       true},
      {fs::path(), "--out: no folder given", false},
  };
  for (const Case& c : cases) {
    if (c.needsNonRoot && root) continue;
    SCOPED_TRACE(c.dir.string());
    std::string error;
    EXPECT_FALSE(PrepareWritableFolder(c.dir, "--out", error));
    // The full text is compared, including the system's reason in brackets, so a change of wording
    // must be made here too.
    EXPECT_EQ(error, c.error);
  }
  fs::permissions(locked, fs::perms::owner_all);
  // The refused attempts must not have left a subfolder or a probe in the locked folder.
  EXPECT_TRUE(fs::is_empty(locked));
}

TEST(PrepareWritableFile, RefusesAFolderOrAnUnwritableFolderBeforeTheRunNamingTheFile) {
  TempFolder temp;
  std::ofstream(temp / "file") << "not a folder";
  fs::create_directories(temp / "folder.rec");
  struct Case {
    fs::path file;
    std::string error;  // empty: accepted
  };
  // When the parent folder is at fault, the message nests: option and file first, then "its
  // folder", then the reason for the folder. An empty path is refused before any folder is named.
  const Case cases[] = {
      {temp / "runs" / "new.rec", ""},
      {temp / "file", ""},  // an existing file is replaced at the end of the run
      {temp / "folder.rec",
       "--record " + (temp / "folder.rec").string() + ": is a folder, not a file"},
      {temp / "file" / "run.rec", "--record " + (temp / "file" / "run.rec").string() +
                                      ": its folder " + (temp / "file").string() +
                                      ": exists and is not a folder"},
      {temp / "file" / "sub" / "run.rec",
       "--record " + (temp / "file" / "sub" / "run.rec").string() + ": its folder " +
           (temp / "file" / "sub").string() + ": cannot create the folder (Not a directory)"},
      {fs::path(), "--record: no file given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    // One check serves both outcomes: the call must succeed exactly when no error is expected, and
    // on success `error` must stay empty.
    EXPECT_EQ(PrepareWritableFile(c.file, "--record", error), c.error.empty());
    EXPECT_EQ(error, c.error);
  }
  // Accepting runs/new.rec has a lasting effect, the creation of "runs", while the folder itself
  // stays empty.
  EXPECT_TRUE(fs::is_directory(temp / "runs"));
  EXPECT_FALSE(fs::exists(temp / "runs" / "new.rec")) << "the file is only written by the run";
  EXPECT_TRUE(fs::is_empty(temp / "runs"));
}

}  // namespace
}  // namespace app
