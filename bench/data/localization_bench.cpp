// Loading a localization table of many lines.
#include <benchmark/benchmark.h>

#include <string>

#include "game/data/localization_table.h"

namespace {

std::string MakeTable(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += "ui_text_" + std::to_string(i) + " = Some localized text number " + std::to_string(i);
    text += i % 10 == 0 ? " with a = separator\\nand a break\n" : "\n";
  }
  return text;
}

void BM_LocalizationLoad(benchmark::State& state) {
  const std::string text = MakeTable(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new table each time, so that every load starts empty.
    game::LocalizationTable table;
    game::LoadLocalizationTable(text, "Bench", table);
    benchmark::DoNotOptimize(table.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_LocalizationLoad)->Arg(10000);
