/*
 * Checks what LogCapture records, what it lets through to stderr, and when development warnings
 * are written. Captures nest: an entry goes to each one alive at that moment, so the outer capture
 * also holds what the inner one saw.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/app/app.h"

namespace platform {
namespace {

TEST(LogCapture, RecordsEntriesWhileItLives) {
  LogCapture outer;
  Log::Info("before inner");
  {
    LogCapture inner;
    Log::Warning("seen by both");
    Log::Error("an error [x]");
    EXPECT_EQ(inner.Entries().size(), 2u);
    EXPECT_TRUE(inner.Contains("both"));
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "[x]"));
    EXPECT_FALSE(inner.Contains(LogLevel::Warning, "[x]"));
    EXPECT_FALSE(inner.Contains("before inner"));
  }
  Log::Info("after inner");
  // Two infos were written outside the inner scope, while the warning and the error came from
  // inside it.
  EXPECT_EQ(outer.Count(LogLevel::Info), 2);
  EXPECT_EQ(outer.Count(LogLevel::Warning), 1);
  EXPECT_EQ(outer.Count(LogLevel::Error), 1);
  EXPECT_EQ(outer.Entries().back().message, "after inner");
  outer.Clear();
  EXPECT_TRUE(outer.Entries().empty());
}

TEST(LogCapture, EchoDecidesWhatReachesStderr) {
  struct Case {
    bool capture, echo;
    const char* expected;
  };
  const Case cases[] = {
      {false, false, "[warning] hello\n"},
      {true, false, ""},
      {true, true, "[warning] hello\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    if (c.capture) {
      // The capture has to be alive during the call, so the warning is written inside this block.
      LogCapture capture(c.echo);
      Log::Warning("hello");
    } else {
      Log::Warning("hello");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
  }
}

TEST(LogCapture, WritesFromManyThreadsAreAllRecordedWhole) {
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < 500; ++i) Log::Info("thread " + std::to_string(t) + " entry");
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::vector<LogEntry> entries = capture.Entries();
  ASSERT_EQ(entries.size(), 2000u);
  // "thread " is 7 characters, the digit 1 and " entry" 6, so a whole message has 14. This holds
  // while thread numbers have one digit.
  for (const LogEntry& entry : entries) EXPECT_EQ(entry.message.size(), 14u);
}

TEST(LogDevelopmentWarning, OnlyInDevelopmentBuilds) {
  LogCapture capture;
  // The flag is global; the order of the two settings leaves it on after the test.
  App::SetDevelopmentBuild(false);
  Log::DevelopmentWarning("hidden");
  App::SetDevelopmentBuild(true);
  Log::DevelopmentWarning("shown");
  EXPECT_FALSE(capture.Contains("hidden"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "shown"));
}

}  // namespace
}  // namespace platform
