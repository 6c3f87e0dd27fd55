// What the core does with the RAS adapter's readings: connection states and
// errors, the tunnel's addresses from the IP projection, the byte counters
// of the statistics and the list of active connections, each as the system
// may report it. The adapter itself (platform/win32/Win32Ras) only copies
// fixed fields of the Windows structures and converts their texts from the
// system code page; every value it hands over reaches the code below.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "FuzzSupport.h"
#include "core/base/TextNumber.h"
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/netconfig/UndoRasEntries.h"
#include "core/protocol/StatusReport.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasStateText.h"
#include "core/vpn/RasStatistics.h"
#include "core/vpn/TunnelClientAddress.h"
#include "platform/sim/MemoryLog.h"
#include "platform/sim/VirtualEventLoop.h"

namespace {

using namespace dezor;

// States the system reports, and numbers near them.
constexpr std::uint32_t kStates[] = {0, 1, 14, 23, 24, 25, 4096, 4100, 4101, 8192, 8193, 8194};

// A RAS whose every answer comes from the input.
class FuzzedRas final : public RasPort {
 public:
  explicit FuzzedRas(FuzzedDataProvider& input) : in_(input) {}

  std::uint32_t SetEntryProperties(TextView, const RasEntryProperties&) override {
    return Result();
  }
  std::uint32_t SetEntryDialParams(TextView, const RasDialCredentials&) override {
    return Result();
  }
  std::uint32_t GetEntryDialParams(TextView, RasDialCredentials& credentials) override {
    credentials = {Texts(), Texts(), Texts()};
    return Result();
  }
  std::uint32_t GetEntryPhoneNumber(TextView, Text& phoneNumber) override {
    phoneNumber = Texts();
    return Result();
  }
  std::uint32_t ValidateEntryName(TextView) override { return Result(); }
  std::uint32_t DeleteEntry(TextView) override { return Result(); }
  std::uint32_t Dial(TextView, const RasDialCredentials&, RasHandle& handle,
                     RasDialNotifier) override {
    handle = Handle();
    return Result();
  }
  RasStatus GetConnectStatus(RasHandle) override {
    return {Result(), State(), in_.ConsumeBool() ? Number() : 0};
  }
  std::uint32_t GetClientIp(RasHandle, Text& clientIp) override { return Address(clientIp); }
  std::uint32_t GetServerIp(RasHandle, Text& serverIp) override { return Address(serverIp); }
  std::uint32_t HangUp(RasHandle) override { return Result(); }
  std::optional<RasActiveConnection> FirstActiveConnection() override {
    const std::vector<RasActiveConnection> listed = ActiveConnections();
    if (listed.empty()) return std::nullopt;
    return listed.front();
  }
  std::vector<RasActiveConnection> ActiveConnections() override {
    std::vector<RasActiveConnection> listed(in_.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (RasActiveConnection& connection : listed) connection = {Handle(), Texts()};
    lastListed = listed;
    return listed;
  }
  std::uint32_t GetStatistics(RasHandle, RasByteCounts& counts) override {
    const std::uint32_t result = Result();
    counts = {in_.ConsumeIntegral<std::uint32_t>(), in_.ConsumeIntegral<std::uint32_t>()};
    reported.push_back(result == 0 ? counts : RasByteCounts{});
    return result;
  }
  Text ErrorText(std::uint32_t) override { return Texts(); }

  // What each reading of the statistics counted, in order (zero when it failed).
  std::vector<RasByteCounts> reported;
  std::vector<RasActiveConnection> lastListed;

 private:
  std::uint32_t Number() { return in_.ConsumeIntegral<std::uint32_t>(); }
  std::uint32_t Result() { return in_.ConsumeBool() ? 0 : Number(); }
  std::uint32_t State() { return in_.ConsumeBool() ? in_.PickValueInArray(kStates) : Number(); }
  RasHandle Handle() {
    return in_.ConsumeBool() ? in_.ConsumeIntegralInRange<RasHandle>(0, 3)
                             : in_.ConsumeIntegral<RasHandle>();
  }
  Text Texts() { return fuzz::FuzzText(in_.ConsumeRandomLengthString(64)); }
  std::uint32_t Address(Text& address) {
    const std::uint32_t result = Result();
    // A failed read may still have written into the field.
    if (result == 0 || in_.ConsumeBool()) address = Texts();
    return result;
  }

  FuzzedDataProvider& in_;
};

void Statistics(FuzzedRas& ras, FuzzedDataProvider& input) {
  RasStatistics statistics(ras);
  for (int slot = 1; slot <= RasStatistics::kSlotCount; ++slot) {
    statistics.BindSlot(slot, input.ConsumeBool() ? 0 : input.ConsumeIntegral<RasHandle>());
  }
  statistics.GetPerfStats();
  // The totals are the slots' counts, summed as 32-bit counters wrap.
  std::uint32_t sent = 0, received = 0;
  std::size_t reading = 0;
  for (int slot = 1; slot <= RasStatistics::kSlotCount; ++slot) {
    const RasByteCounts counts = statistics.SlotCounts(slot);
    if (statistics.SlotHandle(slot) == 0) {
      FUZZ_ASSERT(counts == RasByteCounts{});
    } else {
      FUZZ_ASSERT(reading < ras.reported.size() && counts == ras.reported[reading++]);
    }
    sent += counts.transmitted;
    received += counts.received;
  }
  FUZZ_ASSERT(statistics.TotalTransmitted() == sent && statistics.TotalReceived() == received);

  // The traffic line: whole kilobytes, rounded, of the totals.
  Session session;
  ChineseConverter converter;
  const Localizer localizer(session, converter);
  const std::int64_t kb = KilobytesOf(sent);
  FUZZ_ASSERT(kb >= 0 && kb <= 4294968 && (kb * 1000 - static_cast<std::int64_t>(sent)) <= 500 &&
              (static_cast<std::int64_t>(sent) - kb * 1000) <= 500);
  const Text traffic = TrafficText(45000.0, localizer, {sent, received, Text(), 45000.5});
  FUZZ_ASSERT(traffic.find(DecimalText(kb) + u"KB/") != Text::npos);
}

void Connection(FuzzedRas& ras, FuzzedDataProvider& input) {
  sim::VirtualEventLoop loop;
  RasConnection connection(ras, loop);
  const RasHandle handle = input.ConsumeBool() ? 0 : input.ConsumeIntegral<RasHandle>();
  connection.CurrentStatusEx(handle, 0);
  const std::uint32_t state = connection.ConnectState();
  if (handle == 0) FUZZ_ASSERT(state == kRasNoConnection);
  // A number that names no RAS state is an error, shown in the system's text.
  const Text shown = connection.GetMessText();
  if (const std::optional<Text> name = RasStateName(state)) FUZZ_ASSERT(shown == *name);

  const Text before = connection.ClientIP();
  const std::uint32_t read = connection.GetProtocolEx(handle);
  if (read != 0) FUZZ_ASSERT(connection.ClientIP() == before);

  // The first connection listed, or none.
  if (connection.GetConnection() == 0) {
    FUZZ_ASSERT(!ras.lastListed.empty());
    FUZZ_ASSERT(connection.CurRasConn() == ras.lastListed.front().handle &&
                connection.CurConnName() == ras.lastListed.front().entryName);
  } else {
    FUZZ_ASSERT(ras.lastListed.empty() && connection.CurRasConn() == 0 &&
                connection.CurConnName().empty());
  }

  ConnectionRecord record;
  record.handle = handle;
  const Text address = TunnelClientAddress(ras, record);
  if (handle == 0) FUZZ_ASSERT(address.empty());

  // The leftovers of a killed client: connections of journaled entries hung
  // up within the bounded wait, on the virtual clock.
  std::vector<RasEntryRecord> records;
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 3);
  for (std::size_t i = 0; i < count; ++i) {
    records.push_back(
        {fuzz::FuzzText(input.ConsumeRandomLengthString(16)), input.ConsumeBool(), 0});
  }
  sim::MemoryLog log;
  const std::uint64_t start = loop.Now();
  const std::vector<RasEntryRecord> refused = UndoRasEntries(records, ras, loop, log);
  FUZZ_ASSERT(refused.size() <= records.size());
  FUZZ_ASSERT(loop.Now() - start <= kLeftoverHangUpWaitMs + kLeftoverHangUpPollMs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  FuzzedRas ras(input);
  Statistics(ras, input);
  Connection(ras, input);
  return 0;
}
