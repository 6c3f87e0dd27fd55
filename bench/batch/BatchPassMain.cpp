// Runs the batch latency test over the addresses of a file (one per line) with its
// real threads and the Linux pinger until one full pass has been measured, then
// prints what it measured. Used by batch-vs-fping.sh to compare its CPU time and
// memory with fping's on the same addresses.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/latency/BatchLatencyEngine.h"
#include "core/latency/ThreadProbePool.h"
#include "core/latency/ThreadProducerPacer.h"
#include "core/lines/LineTree.h"
#include "core/lines/LineTreeSort.h"
#include "core/session/Session.h"
#include "platform/native/IcmpSocketPinger.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

struct SilentView : BatchTestView {
  void RowChanged(std::size_t) override {}
  void TreeResorted() override {}
  void SpeedButtonCaptionChanged(const Text&) override {}
};

int RunOnePass(const char* addressFile) {
  LineTree tree;
  std::ifstream addresses(addressFile);
  for (std::string line; std::getline(addresses, line);) {
    if (line.empty()) continue;
    ps row;
    row.ip = Utf8ToText(line);
    row.name = row.ip;
    row.delay = u"NA";
    tree.Append(std::move(row));
  }
  if (tree.Empty()) {
    std::fprintf(stderr, "no addresses in %s\n", addressFile);
    return 2;
  }

  Session session;
  ChineseConverter converter;
  Localizer localizer(session, converter);
  // The main thread's queue, with its clock moved along with real time so that
  // Timer1 re-sorts every 2000 ms as it would on Windows.
  sim::VirtualEventLoop loop;
  std::unique_ptr<BatchLatencyEngine> test;
  std::unique_ptr<Timer> timer1 = loop.CreateTimer("Timer1", 2000, [&] { test->Timer1Tick(); });
  native::IcmpSocketPinger pinger;
  ThreadProbePool pool(pinger);
  ThreadProducerPacer pacer(loop);
  SilentView view;
  test = std::make_unique<BatchLatencyEngine>(
      BatchTestParts{session, localizer, loop, *timer1, tree, pool, pacer, view});

  const auto start = std::chrono::steady_clock::now();
  test->Start();
  while (test->Stats().passes == 0 || test->Stats().probesOut > 0) {
    loop.WaitForPostedTask(std::chrono::milliseconds(20));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    loop.AdvanceTo(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
  }
  test->Pause();

  std::size_t answered = 0;
  for (const LineTree::Row& row : tree.Rows()) {
    if (ParseDelayInteger(row.record.delay)) ++answered;
  }
  const BatchTestStats stats = test->Stats();
  std::printf("lines %zu answered %zu probes %llu resorts %llu wall %.1f s\n", tree.Size(), answered,
              static_cast<unsigned long long>(stats.probesQueued),
              static_cast<unsigned long long>(stats.resorts),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  test.reset();
  return 0;
}

}  // namespace
}  // namespace dezor

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ADDRESS_FILE\n", argv[0]);
    return 2;
  }
  return dezor::RunOnePass(argv[1]);
}
