// Cost of the text helpers on the paths that run for every line of a catalogue
// (address decoding, splitting) and for every shown message (Traditional
// conversion), and of the digests computed at login.
#include <benchmark/benchmark.h>

#include "core/base/Md5.h"
#include "core/base/ServerDecoding.h"
#include "core/base/TextSplit.h"
#include "core/l10n/CaptionTables.h"
#include "core/l10n/ChineseConverter.h"

namespace dezor {
namespace {

void BM_Md5Hex(benchmark::State& state) {
  const Text input(static_cast<std::size_t>(state.range(0)), u'测');
  for (auto _ : state) benchmark::DoNotOptimize(Md5Hex(input));
  state.SetBytesProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_Md5Hex)->Arg(32)->Arg(4096);

void BM_DecodeServerField(benchmark::State& state) {
  // A catalogue address field as the server sends it (three Base64 rounds).
  const Text field = u"WVRVeVRubGpNREl1TVRjVnRNU1F";
  for (auto _ : state) benchmark::DoNotOptimize(DecodeServerField(field));
}
BENCHMARK(BM_DecodeServerField);

void BM_SplitTo10(benchmark::State& state) {
  const Text route = u"1.2.3.0,255.255.255.0,game,area,server,a,b,c,d,e,f";
  for (auto _ : state) benchmark::DoNotOptimize(SplitTo10(route, u","));
}
BENCHMARK(BM_SplitTo10);

void BM_ToTraditionalCaptions(benchmark::State& state) {
  const ChineseConverter converter;
  Text all;
  for (const auto& row : MainWindowCaptionTable()) all += row.simplified;
  for (auto _ : state) benchmark::DoNotOptimize(converter.ToTraditional(all));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_ToTraditionalCaptions);

}  // namespace
}  // namespace dezor
