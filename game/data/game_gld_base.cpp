/*
 * Holds a table as parsed CSV rows and answers lookups by position, by the name in the first
 * column, by block and by threshold. InitGLD replaces csv as a whole and the lookups read from it,
 * so it runs first. In the parameters, pCow is the row and pRow the column, both zero-based. Row,
 * cell and name lookups that fail are logged and return a fallback.
 */
#include "game/data/game_gld_base.h"

#include <algorithm>
#include <typeinfo>

#include "game/data/threshold.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"
#include "platform/resources/resources.h"
#include "platform/resources/text_asset.h"

namespace game {
namespace {

// Static fallbacks let row and cell return a reference even when the lookup fails.
const CsvRow kEmptyRow;
const std::string kEmptyCell;

}  // namespace

std::string GameGLDBase::TableName() const {
  return platform::StripNamespaces(platform::DemangleTypeName(typeid(*this).name()));
}

// Non-empty pContent wins and pPath is then not loaded. If loading from pPath fails, csv is
// emptied so that rows of an earlier table do not remain.
void GameGLDBase::InitGLD(std::string_view pPath, std::string_view pContent) {
  if (!pContent.empty()) {
    csv = CsvParser2::Parse(pContent);
    return;
  }
  const platform::Handle<platform::TextAsset> asset =
      platform::Resources::Load<platform::TextAsset>(pPath);
  if (!asset) {
    platform::Log::Error(platform::Format(
        "GameGLDBase->InitGLD: can NOT load table [{0}] from [{1}], the table is empty.",
        TableName(), pPath));
    csv.clear();
    return;
  }
  csv = CsvParser2::Parse(asset->Text());
}

// Returns a pointer into csv, valid only until csv changes, or null after logging the index that
// was out of range.
const std::string* GameGLDBase::FindCell(int pCow, int pRow, std::string_view operation) const {
  if (pCow < 0 || static_cast<size_t>(pCow) >= csv.size()) {
    platform::Log::Error(platform::Format("GameGLDBase->{0}: [{1}] has no row [{2}] ({3} rows).",
                                          operation, TableName(), pCow, csv.size()));
    return nullptr;
  }
  const CsvRow& cells = csv[static_cast<size_t>(pCow)];
  if (pRow < 0 || static_cast<size_t>(pRow) >= cells.size()) {
    platform::Log::Error(
        platform::Format("GameGLDBase->{0}: [{1}] row [{2}] has no column [{3}] ({4} cells).",
                         operation, TableName(), pCow, pRow, cells.size()));
    return nullptr;
  }
  return &cells[static_cast<size_t>(pRow)];
}

const CsvRow& GameGLDBase::row(int pCow) const {
  if (pCow < 0 || static_cast<size_t>(pCow) >= csv.size()) {
    platform::Log::Error(platform::Format("GameGLDBase->row: [{0}] has no row [{1}] ({2} rows).",
                                          TableName(), pCow, csv.size()));
    return kEmptyRow;
  }
  return csv[static_cast<size_t>(pCow)];
}

const std::string& GameGLDBase::cell(int pCow, int pRow) const {
  const std::string* found = FindCell(pCow, pRow, "cell");
  return found ? *found : kEmptyCell;
}

// Finds the first row whose first cell equals pName, passing over later duplicates. Hits are
// cached; misses are not, so each one logs again and returns -1. An empty name fails without a
// scan.
int GameGLDBase::GetStartIndexByName(const std::string& pName) {
  if (_StartIndexByName) {
    if (auto it = _StartIndexByName->find(pName); it != _StartIndexByName->end()) return it->second;
  }
  if (!pName.empty()) {
    for (size_t i = 0; i < csv.size(); ++i) {
      if (!csv[i].empty() && csv[i][0] == pName) {
        if (!_StartIndexByName) _StartIndexByName = std::make_unique<std::map<std::string, int>>();
        const int index = static_cast<int>(i);
        _StartIndexByName->emplace(pName, index);
        return index;
      }
    }
  }
  platform::Log::Error(platform::Format("GLD错误 : 在[{0}]中查找[{1}]失败", TableName(), pName));
  return -1;
}

// Returns the last row of the block starting at pStartIndex. A cell containing '+' ends the block
// and belongs to it; an empty cell ends it just before. Cells "a", "b", "" in rows 4 to 6 give 5
// from start 4. When nothing is read the result is 0, the same as for a block ending at row 0.
int GameGLDBase::GetEndIndex(int pStartIndex, int pColumn) const {
  int result = 0;
  // A start before the table reads nothing, like a start past its end.
  for (int r = pStartIndex < 0 ? static_cast<int>(csv.size()) : pStartIndex;
       static_cast<size_t>(r) < csv.size(); ++r) {
    const std::string* found = FindCell(r, pColumn, "GetEndIndex");
    // A row too short for the column closes the block like an empty cell.
    if (!found || found->empty()) break;
    result = r;
    if (found->find('+') != std::string::npos) break;
  }
  return result;
}

// Returns the last row in the range whose threshold is at most pLimitValue; the whole range is
// read, so thresholds need not be sorted. Parsed thresholds 0, 10 and 20 in rows 3 to 5 with limit
// 15 give 4. If no row qualifies, pStartIndex comes back, even from outside the table.
int GameGLDBase::GetMaxIndexBetweenStartAndEnd(int pStartIndex, int pEndIndex, int pColumn,
                                               int pLimitValue) const {
  int result = pStartIndex;
  if (pStartIndex > pEndIndex) return result;
  // Rows outside the table cannot qualify: read only the part of the range inside it, and say
  // once that the range was wider.
  const long long rows = static_cast<long long>(csv.size());
  if (pStartIndex < 0 || pEndIndex >= rows) {
    platform::Log::Error(platform::Format(
        "GameGLDBase->GetMaxIndexBetweenStartAndEnd: [{0}] rows [{1}..{2}] leave the table of {3} "
        "rows; only rows inside it are read.",
        TableName(), pStartIndex, pEndIndex, rows));
  }
  const long long first = std::max<long long>(pStartIndex, 0);
  // Signed arithmetic keeps this below zero for an empty table, so the loop does not run.
  const long long last = std::min<long long>(pEndIndex, rows - 1);
  for (long long r = first; r <= last; ++r) {
    const std::string* found =
        FindCell(static_cast<int>(r), pColumn, "GetMaxIndexBetweenStartAndEnd");
    if (!found) continue;
    const std::optional<int32_t> value = ParseToMinInt2(*found);
    if (!value) {
      platform::Log::Error(platform::Format(
          "GameGLDBase->GetMaxIndexBetweenStartAndEnd: [{0}] row [{1}] column [{2}] is not a "
          "threshold: \"{3}\".",
          TableName(), r, pColumn, *found));
      continue;
    }
    if (*value <= pLimitValue && r > result) result = static_cast<int>(r);
  }
  return result;
}

// Turns "a,1;b,2" into a map of a to 1 and b to 2. Empty pieces are skipped, so empty text gives
// an empty map, but one bad piece discards the whole result.
std::optional<std::map<std::string, int32_t>> GameGLDBase::ParseStringToDic(
    std::string_view pTxt) const {
  std::map<std::string, int32_t> result;
  size_t start = 0;
  // After a trailing ';' start equals the size and yields one empty piece; the next step moves it
  // past the size and ends the loop.
  while (start <= pTxt.size()) {
    size_t end = pTxt.find(';', start);
    if (end == std::string_view::npos) end = pTxt.size();
    const std::string_view piece = pTxt.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const size_t comma = piece.find(',');
    if (comma == std::string_view::npos) {
      platform::Log::Error(platform::Format(
          "GameGLDBase->ParseStringToDic: [{0}] piece \"{1}\" has no comma in \"{2}\".",
          TableName(), piece, pTxt));
      return std::nullopt;
    }
    const std::string_view key = piece.substr(0, comma);
    std::string_view valueText = piece.substr(comma + 1);
    // "k,5,9" yields 5; without a second comma, npos keeps the whole text.
    valueText = valueText.substr(0, valueText.find(','));  // further parts are ignored
    const std::optional<int32_t> value = ParseInt32(valueText);
    if (!value) {
      platform::Log::Error(platform::Format(
          "GameGLDBase->ParseStringToDic: [{0}] value \"{1}\" of key \"{2}\" is not an integer.",
          TableName(), valueText, key));
      return std::nullopt;
    }
    if (!result.emplace(std::string(key), *value).second) {
      platform::Log::Error(platform::Format(
          "GameGLDBase->ParseStringToDic: [{0}] key \"{1}\" is given twice in \"{2}\".",
          TableName(), key, pTxt));
      return std::nullopt;
    }
  }
  return result;
}

}  // namespace game
