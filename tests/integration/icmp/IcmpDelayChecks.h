#pragma once
// Checks of a real pinger against the ICMP responder, shared by the Linux adapter's
// test and the Windows adapter's test under Wine. Both run inside the network
// namespace that tools/icmp-responder/with-icmp-namespace.sh sets up, which passes
// the plan in the environment:
//   DEZOR_ICMP_DELAYS  "ADDR=MS,ADDR=MS,..."  addresses that answer after MS
//   DEZOR_ICMP_SILENT  "ADDR"                 an address that never answers
// Each test file defines MakePingerUnderTest() and includes this header once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/latency/BatchLatencyEngine.h"
#include "core/latency/DelayText.h"
#include "core/latency/EchoProfiles.h"
#include "core/latency/SingleTestLines.h"
#include "core/latency/ThreadProbePool.h"
#include "core/latency/ThreadProducerPacer.h"
#include "core/lines/LineTree.h"
#include "core/lines/LineTreeSort.h"
#include "core/ports/PingerPort.h"
#include "core/session/Session.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {

std::unique_ptr<PingerPort> MakePingerUnderTest();

namespace icmp_checks {

// Round trips may be off the set delay by this much: the responder's timer and
// the pinger's clock each add under a millisecond.
constexpr std::uint32_t kToleranceMs = 2;
// A machine busy with other builds and tests can leave the responder or the
// pinger waiting for a core: one round trip may then come back this much later.
// No reply ever comes back early, and the fastest of several lies within
// kFastestSlackMs, so a pinger that measures the wrong thing still fails; the
// slack stays below the gap between two planned delays.
constexpr std::uint32_t kBusyMachineSlackMs = 40;
constexpr std::uint32_t kFastestSlackMs = 5;
constexpr int kAttemptsPerTarget = 5;

struct DelayedAddress {
  Text address;
  std::uint32_t delayMs = 0;
};

struct Plan {
  std::vector<DelayedAddress> delayed;
  Text silent;
};

inline Text Ascii(const std::string& text) { return Text(text.begin(), text.end()); }

inline std::optional<Plan> PlanFromEnvironment() {
  const char* delays = std::getenv("DEZOR_ICMP_DELAYS");
  const char* silent = std::getenv("DEZOR_ICMP_SILENT");
  if (!delays || !silent || !*delays || !*silent) return std::nullopt;
  Plan plan;
  plan.silent = Ascii(silent);
  std::string rest = delays;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string item = rest.substr(0, comma);
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) return std::nullopt;
    plan.delayed.push_back(DelayedAddress{
        Ascii(item.substr(0, equals)),
        static_cast<std::uint32_t>(std::stoul(item.substr(equals + 1)))});
  }
  return plan;
}

class ResponderDelaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<Plan> plan = PlanFromEnvironment();
    ASSERT_TRUE(plan.has_value())
        << "DEZOR_ICMP_DELAYS and DEZOR_ICMP_SILENT are not set: run this test through "
           "tools/icmp-responder/with-icmp-namespace.sh (CTest does)";
    plan_ = *plan;
    pinger_ = MakePingerUnderTest();
  }

  Plan plan_;
  std::unique_ptr<PingerPort> pinger_;
};

TEST_F(ResponderDelaysTest, RoundTripsMatchTheSetDelaysForBothTests) {
  for (const EchoSettings& settings : {kBatchEcho, kSingleLineEcho}) {
    for (const DelayedAddress& target : plan_.delayed) {
      SCOPED_TRACE(TextToUtf8(target.address) + " payload " +
                   std::to_string(settings.payloadBytes));
      std::uint32_t fastest = UINT32_MAX;
      for (int attempt = 0; attempt < kAttemptsPerTarget; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const EchoResult result = pinger_->Echo(target.address, settings);
        ASSERT_EQ(result.status, EchoStatus::Reply);
        EXPECT_GE(result.roundTripMs + kToleranceMs, target.delayMs);
        EXPECT_LE(result.roundTripMs, target.delayMs + kToleranceMs + kBusyMachineSlackMs);
        fastest = std::min(fastest, result.roundTripMs);
      }
      EXPECT_LE(fastest, target.delayMs + kFastestSlackMs);
    }
  }
}

TEST_F(ResponderDelaysTest, SilentAddressTimesOutAndListsAsTimedOut) {
  const EchoResult result = pinger_->Echo(plan_.silent, kSingleLineEcho);
  EXPECT_EQ(result.status, EchoStatus::TimedOut);
  EXPECT_EQ(SingleTestLineFor(u"Line", result, kSingleLineEcho), Text(u"Request timed out."));
}

// Records what the batch test asks of its window.
struct CountingView : BatchTestView {
  void RowChanged(std::size_t) override { ++rowsChanged; }
  void TreeResorted() override {}
  void SpeedButtonCaptionChanged(const Text&) override {}
  int rowsChanged = 0;
};

TEST_F(ResponderDelaysTest, BatchTestShowsScaledDelaysAndTheFailureLabel) {
  Session session;
  session.UiLanguage = 2;
  ChineseConverter converter;
  Localizer localizer(session, converter);
  sim::VirtualEventLoop loop;  // the main thread's queue; the producer and pool are real threads
  std::unique_ptr<Timer> timer1 = loop.CreateTimer("Timer1", 2000, nullptr);
  LineTree tree;
  std::vector<LineNodeId> rows;
  for (const DelayedAddress& target : plan_.delayed) {
    ps record;
    record.ip = target.address;
    record.name = target.address;
    record.delay = u"NA";
    rows.push_back(tree.Append(record));
  }
  ps silent;
  silent.ip = plan_.silent;
  silent.name = plan_.silent;
  silent.delay = u"NA";
  const LineNodeId silentRow = tree.Append(silent);

  ThreadProbePool pool(*pinger_);
  ThreadProducerPacer pacer(loop);
  CountingView view;
  BatchLatencyEngine test({localizer, loop, *timer1, tree, pool, pacer, view});
  test.Start();
  // The test measures every row over and over; each delayed row is measured
  // many times while the silent row waits out its 4 s time-out. No value shown
  // lies below the set delay, and the lowest one shown lies close to it: a
  // machine busy with other builds may make any single round trip late, but
  // not every one.
  std::vector<std::int32_t> lowestShown(rows.size(), INT32_MAX);
  std::vector<int> valuesSeen(rows.size(), 0);
  auto noteShownDelays = [&] {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const DelayedAddress& target = plan_.delayed[i];
      SCOPED_TRACE(TextToUtf8(target.address));
      const Text& delay = tree.Find(rows[i])->delay;
      if (delay == u"NA") continue;
      const std::optional<std::int32_t> shown = ParseDelayInteger(delay);
      ASSERT_TRUE(shown.has_value()) << TextToUtf8(delay);
      const std::int32_t lowest =
          *ParseDelayInteger(DelayFromRoundTrip(target.delayMs - kToleranceMs));
      EXPECT_GE(*shown, lowest);
      lowestShown[i] = std::min(lowestShown[i], *shown);
      ++valuesSeen[i];
    }
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (tree.Find(silentRow)->delay == u"NA" && std::chrono::steady_clock::now() < deadline) {
    loop.WaitForPostedTask(std::chrono::milliseconds(100));
    loop.ProcessPendingEvents();
    noteShownDelays();
    if (HasFatalFailure()) break;
  }
  test.Pause();

  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DelayedAddress& target = plan_.delayed[i];
    SCOPED_TRACE(TextToUtf8(target.address));
    ASSERT_GT(valuesSeen[i], 0) << "the row was never measured";
    EXPECT_LE(lowestShown[i],
              *ParseDelayInteger(DelayFromRoundTrip(target.delayMs + kFastestSlackMs)));
  }
  EXPECT_EQ(tree.Find(silentRow)->delay, u"Unknown");
  EXPECT_GE(tree.Find(silentRow)->losttimes, 1);
  EXPECT_GE(view.rowsChanged, static_cast<int>(rows.size()) + 1);
}

}  // namespace icmp_checks
}  // namespace dezor
