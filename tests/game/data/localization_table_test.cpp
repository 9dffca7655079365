/*
 * Checks the loader that turns lines of keys and values into a table, and two text helpers: one
 * finds placeholders, the other turns escaped line breaks into real ones. The loader logs a line
 * it cannot use and carries on with the next, so the cases look at the entries as well as the log.
 * The text is passed in directly, without a resource folder or a current language.
 */
#include "game/data/localization_table.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/log.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// Copies the table into an ordered map for comparison with the expected entries. Test is the name
// that messages show in brackets.
std::map<std::string, std::string> Load(std::string_view text) {
  LocalizationTable table;
  LoadLocalizationTable(text, "Test", table);
  return {table.begin(), table.end()};
}

using Entries = std::map<std::string, std::string>;

TEST(LocalizationTableTest, LineFormat) {
  // The separator is space, equals sign, space, and just these three characters are removed. So "
  // k  =  v " splits into " k " and " v ", each keeping its outer spaces.
  const struct {
    const char* what;
    std::string text;
    Entries entries;
  } cases[] = {
      {"key and value", "greeting = Hello", {{"greeting", "Hello"}}},
      {"first separator splits", "a = b = c", {{"a", "b = c"}}},
      {"empty value", "key = ", {{"key", ""}}},
      {"nothing trimmed", " k  =  v ", {{" k ", " v "}}},
      {"empty lines skipped", "\n\na = 1\n\n\nb = 2\n", {{"a", "1"}, {"b", "2"}}},
      {"CR LF keeps the CR in the value", "a = 1\r\n\r\nb = 2\r\n", {{"a", "1\r"}, {"b", "2\r"}}},
      {"a lone CR does not end a line", "a = 1\rb = 2", {{"a", "1\rb = 2"}}},
      {"escapes stay as written", "m = one\\ntwo {script=X}", {{"m", "one\\ntwo {script=X}"}}},
      {"text in other scripts", "t = 日本語 ¡Hola!", {{"t", "日本語 ¡Hola!"}}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(Load(c.text), c.entries) << c.what;
    EXPECT_EQ(log.Entries().size(), 0u) << c.what;
  }
}

TEST(LocalizationTableTest, DuplicateKeyKeepsTheFirstValueAndLogs) {
  LogCapture log;
  EXPECT_EQ(Load("k = first\nk = second\nk = third"), (Entries{{"k", "first"}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Same value : k _ second"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Same value : k _ third"));
}

TEST(LocalizationTableTest, LineWithoutSeparatorIsReportedAndSkipped) {
  LogCapture log;
  // The line k=v is reported as well, because the spaces belong to the separator. Line numbers in
  // the messages start at 1.
  EXPECT_EQ(Load("junk\nk=v\nok = yes"), (Entries{{"ok", "yes"}}));
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "LocalizationMgr->InitLocalizationData: line 1 of [Test] has no \" = \", skipped."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "line 2 of [Test]"));
}

TEST(LocalizationTableTest, PlaceholderMatches) {
  const struct {
    std::string value;
    std::vector<std::string> matches;
  } cases[] = {
      {"Hi {script=Name}!", {"{script=Name}"}},
      {"{script=A}{script=B} {script=A}", {"{script=A}", "{script=B}", "{script=A}"}},
      {"{script=}", {}},                   // at least one character
      {"{script=}}", {"{script=}}"}},      // ...which may be a brace
      {"{script=a\n}", {}},                // no line feed inside
      {"{script=a\r}", {"{script=a\r}"}},  // a CR is an ordinary character
      {"{script={script=x}", {"{script={script=x}"}},
      {"{script=open {script=b}", {"{script=open {script=b}"}},
      {"{script=a\n{script=b}", {"{script=b}"}},
      {"{Script=a} {script=a", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    // A match ends at the first closing brace that follows at least one character, so a second
    // opening before that brace is simply part of the match. A line feed breaks the attempt off,
    // and the search can still succeed further on, as with {script=b}.
    for (std::string_view m : FindPlaceholders(c.value)) found.emplace_back(m);
    EXPECT_EQ(found, c.matches) << c.value;
  }
}

TEST(LocalizationTableTest, EscapedLineBreaks) {
  EXPECT_EQ(ReplaceEscapedLineBreaks("a\\nb\\n"), "a\nb\n");
  // The text is two backslashes and an n. The second backslash and the n become the line break and
  // the first backslash stays, so doubling the backslash does not protect the escape.
  EXPECT_EQ(ReplaceEscapedLineBreaks("\\\\n"), "\\\n");
  EXPECT_EQ(ReplaceEscapedLineBreaks("\\ n\\"), "\\ n\\");
}

}  // namespace
}  // namespace game
