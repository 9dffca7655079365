/*
 * Checks that integer and string preferences are stored, survive restarts and interrupted writes,
 * and recover from damaged files. Setters write through to a JSON file, so the tests open a second
 * Preferences on the same path to see what really reached the disk. A file that can't be accepted
 * is moved aside under a free name with one warning, and the store starts from defaults. The last
 * test covers the static PlayerPrefs, which keeps its loaded values until Reopen is called.
 */
#include "platform/storage/preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

TEST(PreferencesValues, IntsAndStringsShareOneKeySpace) {
  testing::TempFolder folder;
  Preferences prefs(folder / "prefs.json");
  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  EXPECT_EQ(prefs.GetString("missing", "dflt"), "dflt");
  // The lowest 32-bit value checks the edge of the integer range.
  prefs.SetInt("level", std::numeric_limits<int32_t>::min());
  prefs.SetString("name", "Zoë");
  EXPECT_EQ(prefs.GetInt("level"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(prefs.GetString("name"), "Zoë");
  // Reading a key as the other type gives the default; setting replaces the type.
  EXPECT_EQ(prefs.GetString("level", "none"), "none");
  EXPECT_EQ(prefs.GetInt("name", -1), -1);
  prefs.SetString("level", "high");
  EXPECT_EQ(prefs.GetInt("level", 3), 3);
  EXPECT_EQ(prefs.GetString("level"), "high");
  prefs.DeleteKey("name");
  EXPECT_FALSE(prefs.HasKey("name"));
  EXPECT_TRUE(prefs.HasKey("level"));

  // Nothing was saved explicitly, so this instance can only see values that the setters and
  // DeleteKey wrote at once.
  Preferences reloaded(folder / "prefs.json");
  EXPECT_EQ(reloaded.GetString("level"), "high");
  EXPECT_FALSE(reloaded.HasKey("name"));
  reloaded.DeleteAll();
  EXPECT_FALSE(Preferences(folder / "prefs.json").HasKey("level"));
}

TEST(PreferencesValues, FileHoldsIntAndStringSections) {
  testing::TempFolder folder;
  Preferences prefs(folder / "prefs.json");
  prefs.SetInt("coins", 12);
  prefs.SetString("brow", "arch");
  // With exceptions turned off, a malformed file gives a discarded value that fails the comparison
  // instead of throwing. Comparing parsed documents also keeps whitespace and key order out of the
  // test.
  const nlohmann::json doc =
      nlohmann::json::parse(*ReadWholeFile(folder / "prefs.json"), nullptr, false);
  EXPECT_EQ(doc, nlohmann::json::parse(R"({"ints": {"coins": 12}, "strings": {"brow": "arch"}})"));
}

TEST(PreferencesValues, InvalidUtf8IsReplacedWithAWarning) {
  testing::TempFolder folder;
  LogCapture capture;
  Preferences prefs(folder / "prefs.json");
  // The literal is split because a hex escape takes in as many hex digits as follow, and "b" is
  // one. The byte 0xff can't occur in UTF-8, so it is replaced by the three bytes of U+FFFD.
  prefs.SetString("bad",
                  "a\xff"
                  "b");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not valid UTF-8"));
  EXPECT_EQ(prefs.GetString("bad"),
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(Preferences(folder / "prefs.json").GetString("bad"),
            "a\xef\xbf\xbd"
            "b");
}

TEST(PreferencesDurability, ValuesSurviveAProcessRestart) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder / "prefs.json";
  // The child process does the writing, so the parent shares no memory with it and can learn the
  // values only from the file.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Preferences prefs(file);
    prefs.SetInt("stars", 3);
    prefs.SetString("salon", "north");
    // _exit skips destructors and exit handlers, so nothing can be flushed late; the exit code
    // reports the child's own check to the parent.
    _exit(prefs.GetInt("stars") == 3 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code is meaningful only if the child ended normally, so this has to be checked first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("stars"), 3);
  EXPECT_EQ(prefs.GetString("salon"), "north");
}

TEST(PreferencesDurability, AnInterruptedWriteKeepsTheOldValue) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder / "prefs.json";
  Preferences prefs(file);
  prefs.SetInt("coins", 5);
  const AtomicWriteFaults crash{.stopBeforeRename = true};
  prefs.SetWriteFaults(&crash);
  prefs.SetInt("coins", 9);
  // Shows that the fault really struck: the 9 reached the temp file, while the target still holds
  // 5.
  ASSERT_TRUE(std::filesystem::exists(folder / "prefs.json.tmp"));

  LogCapture capture;
  Preferences afterCrash(file);
  EXPECT_EQ(afterCrash.GetInt("coins"), 5);
  // A leftover temp file isn't corruption, so opening the store next to it logs nothing.
  EXPECT_EQ(capture.Entries().size(), 0u);
  afterCrash.SetInt("coins", 6);
  EXPECT_EQ(Preferences(file).GetInt("coins"), 6);
}

TEST(PreferencesCorruption, BadFilesAreSetAsideAndDefaultsUsed) {
  struct Case {
    const char* what;
    // A std::string with its own length, because one of the cases starts with a zero byte.
    std::string bytes;
  };
  // The cases cover unreadable text, valid JSON of the wrong shape, and entries of the wrong type
  // or range: 3000000000, for instance, is above the 32-bit maximum of 2147483647.
  const Case cases[] = {
      {"empty", ""},
      {"truncated JSON", R"({"ints": {"coins": 1)"},
      {"binary junk", std::string("\x00\x01\xfe", 3)},
      {"not an object", "[1, 2, 3]"},
      {"a bare number", "42"},
      {"ints not an object", R"({"ints": [1]})"},
      {"string in ints", R"({"ints": {"coins": "many"}})"},
      {"float in ints", R"({"ints": {"coins": 1.5}})"},
      {"int out of range", R"({"ints": {"coins": 3000000000}})"},
      {"number in strings", R"({"strings": {"coins": 4}})"},
      {"key in both", R"({"ints": {"coins": 1}, "strings": {"coins": "x"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    const std::filesystem::path file = folder / "prefs.json";
    ASSERT_TRUE(WriteFileAtomically(file, c.bytes));
    LogCapture capture;
    Preferences prefs(file);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, file.string()));
    EXPECT_EQ(ReadWholeFile(folder / "prefs.json.corrupt"), c.bytes);
    // The bad file is moved, not copied, so the path is free for the next write.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(prefs.GetInt("coins", 77), 77);
    EXPECT_FALSE(prefs.HasKey("coins"));
    prefs.SetInt("fresh", 1);
    EXPECT_EQ(Preferences(file).GetInt("fresh"), 1);
    // The count is still one after a write and another open, so the rewritten file was accepted
    // without complaint.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  }
}

TEST(PreferencesCorruption, SetAsideFilesAreNeverOverwritten) {
  testing::TempFolder folder;
  const std::filesystem::path file = folder / "prefs.json";
  // None of these words is valid JSON, so each open sets the file aside. The first takes the plain
  // .corrupt name, and later ones get .1 and .2 because the earlier names are taken.
  for (const char* bytes : {"first", "second", "third"}) {
    ASSERT_TRUE(WriteFileAtomically(file, bytes));
    LogCapture capture;
    Preferences prefs(file);
  }
  EXPECT_EQ(ReadWholeFile(folder / "prefs.json.corrupt"), "first");
  EXPECT_EQ(ReadWholeFile(folder / "prefs.json.corrupt.1"), "second");
  EXPECT_EQ(ReadWholeFile(folder / "prefs.json.corrupt.2"), "third");
}

TEST(PlayerPrefs, UsesTheAppDataFolderAndReopens) {
  testing::TempFolder root;
  App::SetDataRoot(root.Path());
  // Reopen must follow SetDataRoot, since PlayerPrefs would otherwise go on using whatever file it
  // had already opened.
  PlayerPrefs::Reopen();
  EXPECT_EQ(PlayerPrefs::File(), root / "data/preferences.json");
  PlayerPrefs::SetInt("tutorialDone", 1);
  PlayerPrefs::SetString("lastSalon", "east");
  EXPECT_EQ(Preferences(root / "data/preferences.json").GetInt("tutorialDone"), 1);

  // Another writer changes the file; the open instance keeps its values until reopened.
  Preferences(root / "data/preferences.json").SetInt("tutorialDone", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("tutorialDone"), 1);
  PlayerPrefs::Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("tutorialDone"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("lastSalon"), "east");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("lastSalon"));
  PlayerPrefs::Reopen();
  App::SetDataRoot({});
}

}  // namespace
}  // namespace platform
