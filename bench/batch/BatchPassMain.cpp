// Runs the batch latency test over the addresses of a file (one per line) with its
// real threads and the Linux pinger until one full pass has been measured, then
// prints what it measured. Used by batch-vs-fping.sh to compare its CPU time and
// memory with fping's on the same addresses. With --instant the echo requests go
// to a pinger that answers at once and costs nothing, so what is measured is the
// engine alone.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/latency/BatchLatencyEngine.h"
#include "core/latency/ThreadProbePool.h"
#include "core/latency/ThreadProducerPacer.h"
#include "core/lines/LineTree.h"
#include "core/lines/LineTreeSort.h"
#include "core/session/Session.h"
#include "InstantPinger.h"
#include "platform/native/IcmpSocketPinger.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

// The longest the main thread sleeps when no timer is due.
constexpr std::uint64_t kIdleWaitMs = 1000;

struct SilentView : BatchTestView {
  void RowChanged(std::size_t) override {}
  void TreeResorted() override {}
  void SpeedButtonCaptionChanged(const Text&) override {}
};

// The round trip the instant pinger reports: the responder's delay in
// batch-vs-fping.sh.
constexpr std::uint32_t kInstantRoundTripMs = 20;

int RunOnePass(const char* addressFile, PingerPort& pinger) {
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
  ThreadProbePool pool(pinger);
  ThreadProducerPacer pacer(loop);
  SilentView view;
  test = std::make_unique<BatchLatencyEngine>(
      BatchTestParts{localizer, loop, *timer1, tree, pool, pacer, view});

  const auto start = std::chrono::steady_clock::now();
  const auto elapsedMs = [&start] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
  };
  test->Start();
  while (test->Stats().passes == 0 || test->Stats().probesOut > 0) {
    // Asleep until another thread posts a task or Timer1 falls due, as a
    // message loop sleeps in its wait for the next message.
    const std::uint64_t now = elapsedMs();
    const std::uint64_t due = loop.NextDueTime("Timer1").value_or(now + kIdleWaitMs);
    loop.WaitForPostedTask(std::chrono::milliseconds(due > now ? due - now : 0));
    loop.AdvanceTo(elapsedMs());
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
  const bool instant = argc == 3 && std::string_view(argv[1]) == "--instant";
  if (argc != 2 && !instant) {
    std::fprintf(stderr, "usage: %s [--instant] ADDRESS_FILE\n", argv[0]);
    return 2;
  }
  const char* addressFile = argv[argc - 1];
  if (instant) {
    dezor::InstantPinger pinger(dezor::kInstantRoundTripMs);
    return dezor::RunOnePass(addressFile, pinger);
  }
  dezor::native::IcmpSocketPinger pinger;
  return dezor::RunOnePass(addressFile, pinger);
}
