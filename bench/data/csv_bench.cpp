// CSV parsing against the cost of only splitting the same text into lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/data/csv_parser.h"
#include "game/data/line_reader.h"

namespace {

// About `bytes` of table text in the shape of a data sheet: names, numbers, thresholds, small
// maps in quotes and now and then a quoted cell with a comma, a doubled quote or a line break.
std::string MakeTable(size_t bytes) {
  std::string text;
  text.reserve(bytes + 128);
  for (int row = 0; text.size() < bytes; ++row) {
    text += "item_" + std::to_string(row) + "," + std::to_string(row * 7 % 1000) + ",";
    text += std::to_string(row % 50) + "+,\"a," + std::to_string(row % 9) + ";b,2\",";
    switch (row % 4) {
      case 0:
        text += "\"says \"\"hi\"\", twice\"";
        break;
      case 1:
        text += "\"two\nlines\"";
        break;
      default:
        text += "plain text cell";
        break;
    }
    text += ",,end\r\n";
  }
  return text;
}

// One table for the process, so both benchmarks read the same text.
const std::string& Table(size_t bytes) {
  static const std::string table = MakeTable(bytes);
  return table;
}

void BM_CsvParse(benchmark::State& state, size_t bytes) {
  const std::string& text = Table(bytes);
  for (auto _ : state) {
    game::CsvRows rows = game::CsvParser2::Parse(text);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}

void BM_LineSplitBaseline(benchmark::State& state, size_t bytes) {
  const std::string& text = Table(bytes);
  std::vector<std::string_view> lines;
  for (auto _ : state) {
    lines.clear();
    game::LineReader reader(text);
    std::string_view line;
    while (reader.ReadLine(line)) lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_CsvParse, 1MB, size_t{1} << 20);
BENCHMARK_CAPTURE(BM_LineSplitBaseline, 1MB, size_t{1} << 20);
