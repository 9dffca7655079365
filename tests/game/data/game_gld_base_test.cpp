/*
 * Checks lookups over a table of text cells: finding a row by its name, following a column to the
 * end of a block, picking the last row whose threshold lies within a limit, and reading lists of
 * keys and numbers. Most content is passed to InitGLD as inline text; the path counts only when no
 * content is given. Bad input is answered with a fallback value and a logged error, so the fixture
 * captures the log and the cases check both. The threshold parser and the resource path have short
 * cases of their own at the end.
 */
#include "game/data/game_gld_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "game/data/game_gld_define.h"
#include "game/data/threshold.h"

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// The expected error texts contain the name of this type, so renaming it means changing them too.
struct ShopTable : GameGLDBase {};

class GameGLDBaseTest : public ::testing::Test {
 protected:
  ShopTable table;
  LogCapture log;
};

TEST_F(GameGLDBaseTest, StartIndexFindsTheFirstRowByNameAndCachesHits) {
  // The blank line counts as row 2, so shop stands in rows 1 and 3, and the earlier one wins.
  table.InitGLD("unused", "x,1\nshop,2\n\nshop,3\nShop,4");
  EXPECT_EQ(table.GetStartIndexByName("shop"), 1);
  // Reloading other content keeps the cached index, as the cache is never cleared.
  table.InitGLD("unused", "other\nrows\nshop");
  // In the new content shop stands in row 2, so the answer 1 can only come from the cache.
  EXPECT_EQ(table.GetStartIndexByName("shop"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameGLDBaseTest, MissingAndEmptyNamesLogEveryTimeWithTheDerivedClassName) {
  // The middle row has no cells and is not taken as a match for the empty name.
  table.InitGLD("unused", "a\n\nb");
  EXPECT_EQ(table.GetStartIndexByName("zz"), -1);
  EXPECT_EQ(table.GetStartIndexByName("zz"), -1);
  EXPECT_EQ(table.GetStartIndexByName(""), -1);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GLD错误 : 在[ShopTable]中查找[zz]失败"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GLD错误 : 在[ShopTable]中查找[]失败"));
}

TEST_F(GameGLDBaseTest, EndIndexFollowsTheColumnToAnEmptyOrPlusCell) {
  const struct {
    const char* content;
    int start;
    int expected;
  } cases[] = {
      {"n,x\n,y+\n,z", 0, 1},    // the plus cell closes the block and belongs to it
      {"n,x\n,\n,z", 0, 0},      // an empty cell ends it
      {"n,x\n,y\n,\n,w", 2, 0},  // an empty start cell gives 0, not the start
      {"n,x\n,y\n,z", 0, 2},     // running off the end gives the last row
      {"n,x\n,y", 5, 0},         // a start past the end reads nothing
  };
  for (const auto& c : cases) {
    table.InitGLD("unused", c.content);
    // A result of 0 has two meanings: a block that ends in row 0, as in the second case, or
    // nothing to read, as with an empty start cell or a start past the end. Neither logs an error,
    // so a caller cannot tell them apart by the log.
    EXPECT_EQ(table.GetEndIndex(c.start, 1), c.expected) << c.content;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameGLDBaseTest, ShortRowClosesTheBlockWithAnError) {
  table.InitGLD("unused", "n,x\n,y\nshort\n,z");
  // Row 2 has one cell, so column 1 is missing there. The block ends at row 1, the last row that
  // had the column.
  EXPECT_EQ(table.GetEndIndex(0, 1), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "GameGLDBase->GetEndIndex: [ShopTable] row [2] has no column [1]"));
}

TEST_F(GameGLDBaseTest, MaxIndexTakesTheLastRowWithinTheLimit) {
  // The thresholds are 0, 5 and 10. Limit 7 admits 0 and 5, so row 1 wins, and limit 10 is met
  // exactly by row 2. When nothing fits, or the start lies after the end, the result equals the
  // start row.
  table.InitGLD("unused", "0\n5+\n10+");
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(0, 2, 0, 7), 1);
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(0, 2, 0, -1), 0);
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(0, 2, 0, 10), 2);
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(2, 1, 0, 100), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameGLDBaseTest, MaxIndexSkipsBadCellsWithAnError) {
  table.InitGLD("unused", "0\nlots\n3\n");
  // Row 1 is no number and row 3 does not exist. That leaves 0 and 3, both within 7, so row 2
  // wins.
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(0, 3, 0, 7), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[ShopTable] row [1] column [0] is not a threshold"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[ShopTable] rows [0..3] leave the table of 3 rows"));
  log.Clear();
  // The end is the largest int, and a counter running up to and including it would overflow. The
  // range is cut to the three existing rows and gives the same answer as before.
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(-5, 2147483647, 0, 7), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);  // the range, and row 1 again
}

TEST_F(GameGLDBaseTest, RowAndCellOutsideTheTableAreEmptyWithAnError) {
  table.InitGLD("unused", "a,b");
  EXPECT_EQ(table.cell(0, 1), "b");
  EXPECT_EQ(table.row(0).size(), 2u);
  EXPECT_EQ(table.cell(0, 2), "");
  EXPECT_EQ(table.cell(-1, 0), "");
  EXPECT_TRUE(table.row(1).empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(table.all().size(), 1u);
}

TEST_F(GameGLDBaseTest, MissingTableAssetGivesAnEmptyTable) {
  // The table is filled first, so the check below shows that a failed load drops the old rows.
  table.InitGLD("unused", "a");
  table.InitGLD(GameGLDDefine::GetGLDResourcePath("NoSuchTable"));
  EXPECT_TRUE(table.all().empty());
  EXPECT_TRUE(
      log.Contains(LogLevel::Error,
                   "GameGLDBase->InitGLD: can NOT load table [ShopTable] from [GLD/NoSuchTable]"));
}

TEST_F(GameGLDBaseTest, EmptyContentLoadsTheTableAsset) {
  platform::testing::TempFolder folder;
  std::filesystem::create_directories(folder / "GLD");
  std::ofstream(folder / "GLD" / "Shop.csv") << "shop,1\r\n,2+\r\n";
  platform::Resources::SetRoot(folder.Path());
  table.InitGLD(GameGLDDefine::GetGLDResourcePath("Shop"));
  // The rows are in memory by now, so the root can go back before the checks.
  platform::Resources::SetRoot({});
  EXPECT_EQ(table.GetStartIndexByName("shop"), 0);
  EXPECT_EQ(table.GetEndIndex(0, 1), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameGLDBaseTest, ParseStringToDic) {
  // Empty pieces are skipped, the space before -3 is accepted, and whatever follows the second
  // comma is dropped.
  const auto map = table.ParseStringToDic("a,1;b,2;;c, -3,ignored;");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(*map, (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}, {"c", -3}}));
  EXPECT_TRUE(table.ParseStringToDic("")->empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  const struct {
    const char* text;
    const char* message;
  } failures[] = {
      {"a,1;b", "piece \"b\" has no comma"},
      {"a,x", "value \"x\" of key \"a\" is not an integer"},
      {"a,1;a,2", "key \"a\" is given twice"},
  };
  for (const auto& f : failures) {
    log.Clear();
    // One bad piece rejects the whole text: a,1;b gives no map, although a,1 alone would be
    // accepted.
    EXPECT_FALSE(table.ParseStringToDic(f.text).has_value()) << f.text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, f.message)) << f.text;
  }
}

TEST(ThresholdTest, ParseToMinInt2) {
  // Plus signs and outer spaces do not change the number, but a space between digits or a second
  // minus makes the text invalid. One past the largest int32 gives no value instead of wrapping
  // round. The smallest is written as -2147483647 - 1 because 2147483648 does not fit an int
  // literal.
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"12+", 12},
      {"-3+", -3},
      {" 7 ", 7},
      {"+4", 4},
      {" 5 +", 5},
      {"++9", 9},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"x+", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"1 2", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseToMinInt2(c.text), c.value) << c.text;
}

TEST(GameGLDDefineTest, ResourcePath) {
  EXPECT_EQ(GameGLDDefine::GetGLDResourcePath("Shop"), "GLD/Shop");
}

}  // namespace
}  // namespace game
