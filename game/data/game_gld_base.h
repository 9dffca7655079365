// The base of a CSV data table ("GLD table"), read as named blocks.
//
// A block starts at the row whose first cell holds its name and runs down one column until an
// empty cell or a cell with a plus sign (which belongs to the block). Thresholds are written
// "12+" (12 or more); small maps as "key,value;key,value".
//
// Bad input (a table asset that is missing, a row too short for the column read, a cell that is
// not a threshold) is logged as an error naming the table class and the place, and the operation
// goes on as if the cell were empty (or, for a threshold, as if the row did not qualify). The
// neutral result of a missing table is an empty table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/csv_parser.h"

namespace game {

class GameGLDBase {
 public:
  GameGLDBase() = default;
  virtual ~GameGLDBase() = default;

  // Parses `pContent`, or when it is empty the text asset at resource path `pPath`, into the
  // table. Names cached from earlier content stay cached.
  virtual void InitGLD(std::string_view pPath, std::string_view pContent = {});

  const CsvRows& all() const { return csv; }
  // The row at `pCow`; an empty row (and an error) outside the table.
  const CsvRow& row(int pCow) const;
  // The cell of row `pCow` at column `pRow`; an empty text (and an error) outside the table.
  const std::string& cell(int pCow, int pRow) const;

  // Index of the first row whose first cell equals `pName`, or -1 with the error
  // "GLD错误 : 在[{0}]中查找[{1}]失败". Hits are cached for the table's life; misses are not.
  int GetStartIndexByName(const std::string& pName);
  // The last row of the block starting at `pStartIndex`, judged by column `pColumn`; 0 when the
  // first cell is empty.
  int GetEndIndex(int pStartIndex, int pColumn) const;
  // The last row in [pStartIndex, pEndIndex] whose threshold in `pColumn` is at most
  // `pLimitValue`; `pStartIndex` when there is none. Of a range reaching outside the table only
  // the rows inside are read, after one error.
  int GetMaxIndexBetweenStartAndEnd(int pStartIndex, int pEndIndex, int pColumn,
                                    int pLimitValue) const;
  // "a,1;b,2;" -> {a: 1, b: 2}. Nullopt, with an error, for a piece without a comma, a value
  // that is not an integer or a key given twice.
  std::optional<std::map<std::string, int32_t>> ParseStringToDic(std::string_view pTxt) const;

  // The short name of the concrete table class, used in messages.
  std::string TableName() const;

 protected:
  CsvRows csv;
  std::unique_ptr<std::map<std::string, int>> _StartIndexByName;

 private:
  // The cell, or null when the row is too short or outside the table (logged by `operation`).
  const std::string* FindCell(int pCow, int pRow, std::string_view operation) const;
};

}  // namespace game
