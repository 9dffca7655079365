/*
 * Builds run reports by hand and checks what they count and what JSON they give. A report is
 * filled as a run goes: BeginLevel opens an entry, the calls after it add steps, pictures and log
 * counts to that entry, and FinishLevel closes it, while the run keeps totals of its own. Several
 * tests start from TwoLevelRun, whose second level is left open so that a test can finish it or
 * add to it. The later tests cover extra fields, calls made before any level, and writing the
 * report to disk.
 */
#include "app/run_report.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using platform::LogLevel;
using platform::testing::TempFolder;

// Two levels: the first played to its end, the second cut short.
RunReport TwoLevelRun(int levelsPlanned) {
  RunReport report(1, 540, 960, levelsPlanned);
  report.CountLog(LogLevel::Warning);  // before any level: the run's count only
  report.BeginLevel(4);
  report.AddStep("Start", 1);
  report.AddStep("GuideLine", 121);
  report.AddPhoto("before_4.png");
  report.AddPhoto("after_4.png");
  report.AddScreenshot("level_4_final.png");
  report.CountLog(LogLevel::Error, 2);
  // Info entries enter neither count: the expected JSON below has no trace of these five.
  report.CountLog(LogLevel::Info, 5);
  report.FinishLevel();
  report.BeginLevel(5);
  report.AddStep("Start", 900);
  report.CountLog(LogLevel::Warning);
  return report;
}

TEST(RunReport, HasTheDocumentedShapeInTheDocumentedOrder) {
  // The run's 2 warnings are the one logged before any level plus the one in level 5, so the
  // totals are not just the sum over levels. Its 2 errors come from the single call that passes a
  // count of 2.
  const Json expected = Json::parse(R"({
    "levels": [
      {"level": 4, "steps": [{"step": "Start", "frame": 1}, {"step": "GuideLine", "frame": 121}],
       "photos": ["before_4.png", "after_4.png"], "screenshots": ["level_4_final.png"],
       "warnings": 0, "errors": 2, "finished": true},
      {"level": 5, "steps": [{"step": "Start", "frame": 900}], "photos": [], "screenshots": [],
       "warnings": 1, "errors": 0, "finished": false}
    ],
    "warnings": 2, "errors": 2, "finished": false, "seed": 1, "size": [540, 960]})");
  const RunReport report = TwoLevelRun(2);
  EXPECT_EQ(report.ToJson(), expected) << report.ToText();  // ordered: key order counts too
  // A search from the back that may start no later than index 0 can match only there, so this is a
  // prefix test. It also fixes the two-space indentation.
  EXPECT_EQ(report.ToText().rfind("{\n  \"levels\": [\n    {\n      \"level\": 4,", 0), 0u)
      << report.ToText();
}

TEST(RunReport, TheRunIsFinishedOnlyWhenEveryPlannedLevelIs) {
  struct Case {
    int levelsPlanned;
    bool finishSecond;
    bool finished;
  };
  // The third case finishes both levels but three were planned, so the run is not finished. In the
  // last case two finished levels exceed the one planned, which still counts as finished.
  const Case cases[] = {{2, false, false}, {2, true, true}, {3, true, false}, {1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelsPlanned);
    RunReport report = TwoLevelRun(c.levelsPlanned);
    if (c.finishSecond) report.FinishLevel();
    EXPECT_EQ(report.Finished(), c.finished);
    EXPECT_EQ(report.ToJson()["finished"], c.finished);
  }
  // A run with no planned levels never began one and does not count as finished, though nothing is
  // outstanding.
  EXPECT_FALSE(RunReport(1, 540, 960, 0).Finished());
}

TEST(RunReport, WhatIsLoggedAfterALevelEndedCountsToTheRunAlone) {
  RunReport report = TwoLevelRun(2);
  report.FinishLevel();
  // Level 5 is closed by now, so only the run's total moves, from 2 errors to 3. The late error
  // does not undo the finished state either.
  report.CountLog(LogLevel::Error);
  EXPECT_EQ(report.Levels()[1].errors, 0);
  EXPECT_EQ(report.Levels()[1].warnings, 1);
  EXPECT_EQ(report.Errors(), 3);
  EXPECT_TRUE(report.Finished());
}

TEST(RunReport, AddedFieldsFollowTheReportsOwnInTheOrderFirstSet) {
  platform::LogCapture log;
  RunReport report(1, 540, 960, 1);
  report.SetLevelField("stars", 3);  // before any level: left out
  // Run fields, unlike level fields, are accepted before any level begins.
  report.SetRunField("memory", Json{{"peakBytes", 1000}});
  report.BeginLevel(1);
  report.SetLevelField("stars", 2);
  report.SetLevelField("score", 120);
  report.SetLevelField("stars", 3);  // replaced where it stands
  // The names the report writes itself are refused, so the level's error count stays 0 instead of
  // becoming 9.
  report.SetLevelField("errors", 9);
  report.SetRunField("language", "French");
  report.SetRunField("size", 0);
  report.FinishLevel();
  const Json expected = Json::parse(R"({
    "levels": [{"level": 1, "steps": [], "photos": [], "screenshots": [], "warnings": 0,
                "errors": 0, "finished": true, "stars": 3, "score": 120}],
    "warnings": 0, "errors": 0, "finished": true, "seed": 1, "size": [540, 960],
    "memory": {"peakBytes": 1000}, "language": "French"})");
  EXPECT_EQ(report.ToJson(), expected) << report.ToText();
  // One error each for the early "stars", for "errors" and for "size". They do not raise the
  // report's own count, which changes through CountLog.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("RunReport: the field stars before any level began is left out"));
  EXPECT_TRUE(log.Contains("RunReport: the field \"errors\" is written by the report itself"));
  EXPECT_TRUE(log.Contains("RunReport: the field \"size\" is written by the report itself"));
}

TEST(RunReport, WhatComesBeforeAnyLevelIsLoggedAndLeftOut) {
  platform::LogCapture log;
  RunReport report(1, 540, 960, 1);
  report.AddStep("Start", 1);
  report.AddPhoto("a.png");
  report.FinishLevel();
  // The step, the photo and the FinishLevel without an open level each log one error.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("RunReport: the photo a.png before any level began is left out"));
  EXPECT_TRUE(report.Levels().empty());
  EXPECT_FALSE(report.Finished());
}

TEST(RunReport, WritesReportJsonThatReadsBackAndSurvivesStrayBytes) {
  TempFolder temp;
  RunReport report = TwoLevelRun(2);
  // The bytes FF and FE cannot occur in UTF-8. The photo lands in level 5, which is still open,
  // and each bad byte is written as the replacement character, EF BF BD.
  report.AddPhoto("bad\xff\xfe.png");
  std::string error;
  ASSERT_TRUE(report.Write(temp / "out", error)) << error;
  const std::optional<std::string> text = platform::ReadWholeFile(temp / "out" / "report.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, report.ToText());
  // With exceptions turned off, a parse failure gives a discarded value, which the next line
  // checks.
  const Json read = Json::parse(*text, nullptr, false);
  ASSERT_FALSE(read.is_discarded());
  EXPECT_EQ(read["levels"][1]["photos"][0], "bad\xEF\xBF\xBD\xEF\xBF\xBD.png");

  // A file where the folder should be: refused with the report's path.
  std::ofstream(temp / "file") << "x";
  platform::LogCapture log;
  EXPECT_FALSE(report.Write(temp / "file", error));
  EXPECT_NE(error.find((temp / "file" / "report.json").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace app
