/*
 * Checks how comma-separated text turns into rows of cells, and how the line reader beneath splits
 * that text. One table of cases runs through the static parse of both parsers, and Show flattens
 * the result into a single string that is compared with the expected one. The other parser cases
 * hand a LineReader to a parser object, where the column limit and the trimming of trailing rows
 * take effect.
 */
#include "game/data/csv_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Rows written as [cell|cell][...] so that expectations stay readable: an empty cell shows as _,
// CR and LF inside cells as \r and \n. A row without cells is [].
std::string Show(const CsvRows& rows) {
  std::string out;
  for (const CsvRow& row : rows) {
    out += '[';
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += '|';
      // Without the mark, a row with one empty cell would look the same as a row without cells:
      // [_] against [].
      if (row[i].empty()) out += '_';
      for (const char c : row[i]) {
        if (c == '\r') {
          out += "\\r";
        } else if (c == '\n') {
          out += "\\n";
        } else {
          out += c;
        }
      }
    }
    out += ']';
  }
  return out;
}

struct CsvCase {
  const char* what;
  std::string input;
  std::string rows;
};

// Every cell of the transition table, reached from each state.
const std::vector<CsvCase> kCases = {
    // LineStart
    {"line start, other char", "a", "[a]"},
    {"line start, comma", ",a", "[_|a]"},
    {"line start, quote", "\"x\"", "[x]"},
    {"line start, end of line: a row without cells", "\n", "[]"},
    {"two quotes only: one empty cell", "\"\"", "[_]"},
    // ValueStart
    {"value start, other char", "a,b", "[a|b]"},
    {"value start, comma", "a,,b", "[a|_|b]"},
    {"value start, quote", "a,\"b\"", "[a|b]"},
    {"value start, end of line: trailing empty cell", "a,", "[a|_]"},
    {"value start, end of line on a later line", "a,\nb", "[a|_][b]"},
    // Value
    {"value, quote is literal", "a\"b", "[a\"b]"},
    {"value, comma", "ab,c", "[ab|c]"},
    {"value, end of line", "ab\ncd", "[ab][cd]"},
    // QuotedValue
    {"quoted, comma is data", "\"x,y\"", "[x,y]"},
    {"quoted, other chars", "\"a b\"", "[a b]"},
    {"quoted, line break becomes CR LF", "\"a\nb\"", "[a\\r\\nb]"},
    {"quoted, CR LF file also CR LF", "\"a\r\nb\",c\r\n", "[a\\r\\nb|c]"},
    {"quoted, CR file also CR LF", "\"a\rb\"", "[a\\r\\nb]"},
    // Quote
    {"quote, doubled quote is one quote", "\"a\"\"b\"", "[a\"b]"},
    {"quote, comma closes the value", "\"a\",b", "[a|b]"},
    {"quote, end of line closes the value", "\"a\"\nb", "[a][b]"},
    {"quote, other char: quoted again across the line end", "\"ab\"c,d\ne", "[abc,d\\r\\ne\\r\\n]"},
    // Line ends and the end of the text
    {"terminator at the end adds no row", "a\n", "[a]"},
    {"two LF: a row without cells", "a\n\n", "[a][]"},
    {"CR LF and lone CR both end lines", "a\r\nb\rc", "[a][b][c]"},
    {"empty text", "", ""},
    {"unterminated quote becomes the last cell", "\"ab\ncd", "[ab\\r\\ncd\\r\\n]"},
    {"unterminated empty quote at the end", "a,\"", "[a|\\r\\n]"},
    {"whitespace is data", " a , b ", "[ a | b ]"},
};

TEST(CsvParserTest, TransitionTable) {
  for (const CsvCase& c : kCases) {
    EXPECT_EQ(Show(CsvParser::Parse(c.input)), c.rows) << c.what;
    EXPECT_EQ(Show(CsvParser2::Parse(c.input)), c.rows) << c.what << " (CsvParser2 static)";
  }
}

TEST(CsvParserTest, InstanceParseReadsThroughTheReader) {
  LineReader reader("a,b\nc");
  EXPECT_EQ(Show(CsvParser().Parse(reader)), "[a|b][c]");
}

TEST(CsvParser2Test, ColumnLimitDropsSurplusCells) {
  CsvParser2 parser;
  parser.MaxColumnsToRead = 2;
  LineReader reader("a,b,c\nd,e,f,g\nh");
  // The limit counts per row: the second row loses both f and g, and the single cell of the last
  // row is not padded to two.
  EXPECT_EQ(Show(parser.Parse(reader)), "[a|b][d|e][h]");
}

TEST(CsvParser2Test, DefaultLimitIsAThousandColumnsButStaticParseHasNone) {
  std::string wide;
  // Each of the 1200 commas closes a cell and the last one opens another, empty cell. That makes
  // 1201 cells, of which the parser object keeps the first 1000.
  for (int i = 0; i < 1200; ++i) wide += "x,";
  CsvParser2 parser;
  LineReader reader(wide);
  EXPECT_EQ(parser.Parse(reader)[0].size(), 1000u);
  EXPECT_EQ(CsvParser2::Parse(wide)[0].size(), 1201u);
}

TEST(CsvParser2Test, TrimTrailingEmptyLines) {
  const struct {
    std::string input;
    std::string rows;
  } cases[] = {
      {"a\n\n,,\n\"\"\n", "[a]"},
      {"a\n\nb\n\n", "[a][][b]"},
      {"\n,\n\n", ""},
      {"", ""},
  };
  // A trailing row counts as empty when it has no cells or only empty ones. In the first case the
  // rows after a are [], [_|_|_] and [_], and all three go. In the second case the gap between a
  // and b stays, as a filled row follows it.
  CsvParser2 parser;
  parser.TrimTrailingEmptyLines = true;
  for (const auto& c : cases) {
    LineReader reader(c.input);
    EXPECT_EQ(Show(parser.Parse(reader)), c.rows) << c.input;
  }
}

TEST(LineReaderTest, SplitsAtEachTerminatorKind) {
  // CR LF is one terminator, so the lone CR right after it ends a second, empty line. The two LF
  // after b give the other empty line.
  LineReader reader("a\r\n\rb\n\nc");
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.ReadLine(line)) lines.emplace_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b", "", "c"}));
}

}  // namespace
}  // namespace game
