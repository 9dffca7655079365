// CSV parsers and the table lookups over whatever they produce.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/csv_parser.h"
#include "game/data/game_gld_base.h"
#include "game/data/threshold.h"
#include "platform/core/log.h"

namespace {

struct FuzzTable : game::GameGLDBase {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::LogCapture quiet;  // errors are expected; keep them off stderr
  if (size < 2) return 0;
  const uint8_t options = data[0];
  const uint8_t pick = data[1];
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  game::CsvRows plain = game::CsvParser::Parse(text);
  game::CsvParser2 parser;
  // Limits run from -1 to 3; an option byte of 7 gives 7 % 5 - 1 = 1.
  parser.MaxColumnsToRead = static_cast<int>(options % 5) - 1;
  parser.TrimTrailingEmptyLines = (options & 0x80) != 0;
  game::LineReader reader(text);
  game::CsvRows limited = parser.Parse(reader);
  // Limiting columns or trimming trailing lines may drop rows but must not add any.
  if (limited.size() > plain.size()) __builtin_trap();

  if (text.empty()) return 0;  // an empty text would make InitGLD read an asset
  FuzzTable table;
  table.InitGLD("fuzz", text);
  const int rows = static_cast<int>(table.all().size());
  const int column = pick % 4 - 1;
  // The start runs from -1 to one past the last row: with 3 rows and a pick of 9, 9 % 5 - 1 = 3.
  const int start = rows == 0 ? 0 : static_cast<int>(pick) % (rows + 2) - 1;
  // Taking the name from the last row gives the lookup a value that is in the table.
  const std::string name = rows > 0 && !table.all().back().empty() ? table.all().back()[0] : "";
  table.GetStartIndexByName(name);
  const int end = table.GetEndIndex(start, column);
  // The end may be pushed up to 3 rows further, and the last argument spans -128 to 127.
  table.GetMaxIndexBetweenStartAndEnd(start, end + (pick & 3), column,
                                      static_cast<int>(options) - 128);
  table.cell(start, column);
  table.row(start);
  for (const game::CsvRow& row : table.all()) {
    for (const std::string& cell : row) {
      table.ParseStringToDic(cell);
      game::ParseToMinInt2(cell);
    }
  }
  return 0;
}
