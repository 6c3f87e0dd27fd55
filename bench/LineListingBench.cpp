// Cost of the line catalogue and line tree at the sizes a large service sends: a
// 10 000-line catalogue parsed, one 5 000-line area listed into the tree and
// sorted, the whole pipeline of the two, and the periodic re-sort of a measured
// tree during a batch test.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/lines/LineCatalogue.h"
#include "core/lines/LineTree.h"
#include "core/session/Session.h"

namespace dezor {
namespace {

constexpr int kAreaLines = 5000;

Text Decimal(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

// Two areas of 5 000 lines each; every value is an encoded address, an online
// rate, the mode-two flag and a scheme code, as the server writes them.
Text CatalogueText() {
  Text text;
  for (int area = 0; area < 2; ++area) {
    text += u"[电信区" + Decimal(area) + u"]\r\n";
    for (int line = 0; line < kAreaLines; ++line) {
      text += u"线路" + Decimal(line) + u"=E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09," +
              Decimal(line % 100) + u"%," + Decimal(line % 2) + u",2,0\r\n";
    }
  }
  return text;
}

// Delays as a batch test leaves them: numbers, with every seventh line failed.
void MeasureRows(LineTree& tree) {
  std::uint32_t seed = 12345;
  for (const LineTree::Row& row : tree.Rows()) {
    seed = seed * 1103515245u + 12345u;
    tree.Find(row.id)->delay = seed % 7 == 0 ? Text(u"禁ping") : Decimal(seed % 400);
  }
}

struct Fixture {
  Session session;
  ChineseConverter converter;
  Localizer localizer{session, converter};
  Text text = CatalogueText();
};

void BM_ParseCatalogue10000Lines(benchmark::State& state) {
  const Fixture fixture;
  for (auto _ : state) benchmark::DoNotOptimize(ParseCatalogue(fixture.text));
  state.SetItemsProcessed(state.iterations() * 2 * kAreaLines);
}
BENCHMARK(BM_ParseCatalogue10000Lines)->Unit(benchmark::kMillisecond);

// One area listed into a new tree, measured, and sorted by name, then by delay.
void ListAndSortArea(const IniDocument* catalogue, const Localizer& localizer) {
  LineTree tree;
  tree.Append(ListAreaLines(catalogue, u"电信区1", localizer).rows);
  MeasureRows(tree);
  tree.HeaderClick(LineTreeColumn::Name);
  tree.HeaderClick(LineTreeColumn::Delay);
  benchmark::DoNotOptimize(tree.At(0));
}

void BM_ListAndSortArea5000Lines(benchmark::State& state) {
  const Fixture fixture;
  const auto catalogue = ParseCatalogue(fixture.text);
  for (auto _ : state) ListAndSortArea(catalogue.get(), fixture.localizer);
  state.SetItemsProcessed(state.iterations() * kAreaLines);
}
BENCHMARK(BM_ListAndSortArea5000Lines)->Unit(benchmark::kMillisecond);

// The whole pipeline from the catalogue the server sent to a sorted tree: the
// 10 000-line catalogue parsed, one 5 000-line area listed, measured and sorted.
void BM_ParseListAndSortArea5000Lines(benchmark::State& state) {
  const Fixture fixture;
  for (auto _ : state) {
    const auto catalogue = ParseCatalogue(fixture.text);
    ListAndSortArea(catalogue.get(), fixture.localizer);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kAreaLines);
}
BENCHMARK(BM_ParseListAndSortArea5000Lines)->Unit(benchmark::kMillisecond);

// The listing alone: each line's value is looked up by name, as the listing rule says.
void BM_ListArea5000Lines(benchmark::State& state) {
  const Fixture fixture;
  const auto catalogue = ParseCatalogue(fixture.text);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ListAreaLines(catalogue.get(), u"电信区1", fixture.localizer));
  }
  state.SetItemsProcessed(state.iterations() * kAreaLines);
}
BENCHMARK(BM_ListArea5000Lines)->Unit(benchmark::kMillisecond);

void BM_ResortMeasuredTree5000Lines(benchmark::State& state) {
  const Fixture fixture;
  const auto catalogue = ParseCatalogue(fixture.text);
  LineTree tree;
  for (ps& row : ListAreaLines(catalogue.get(), u"电信区1", fixture.localizer).rows) {
    tree.Append(std::move(row));
  }
  MeasureRows(tree);
  for (auto _ : state) tree.Resort();  // what Timer1 does every 2000 ms
  state.SetItemsProcessed(state.iterations() * kAreaLines);
}
BENCHMARK(BM_ResortMeasuredTree5000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dezor
