#pragma once
// A simulated RAS on the virtual clock: an observable all-users phonebook with
// entry properties and saved credentials, and dials played by a script
// (progress states, connected or failed after N ms, a drop at a time after
// connecting, byte counters that grow at a rate, a hang-up that takes time).
//
// State is a function of the virtual clock: queries read it at the loop's
// current time. Dial notifications are delivered by one timer of the loop,
// named "sim.ras", which is enabled only while a notification is pending.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/ports/RasPort.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor::sim {

// How one dial plays out. Times count from the dial's start.
struct SimRasDialScript {
  std::uint32_t dialResult = 0;  // not 0: the dial is refused at once with this number
  // Reported one after another, `progressStepMs` apart, while the dial negotiates.
  std::vector<std::uint32_t> progressStates = {0, 1, 2, 3, 5, 14, 18};
  std::uint32_t progressStepMs = 100;
  std::uint32_t connectAfterMs = 800;  // the dial connects (or fails) then
  std::uint32_t failWithError = 0;     // not 0: the dial fails with this error instead
  bool neverDecides = false;           // the dial negotiates until it is hung up
  std::uint32_t dropAfterMs = 0;       // not 0: the connection drops this long after it came up
  std::uint32_t bytesSentPerSecond = 0;
  std::uint32_t bytesReceivedPerSecond = 0;
  Text clientIp = u"10.8.0.2";
  Text serverIp{};  // the tunnel's server side; none reported when empty
  // A hang-up takes this long: the connection keeps its state meanwhile, then
  // the system no longer knows the handle. A drop is immediate.
  std::uint32_t hangUpMs = 100;
  // After a hang-up or a drop the system may still know the handle for a
  // while, as disconnected (8193), before it forgets it.
  std::uint32_t disconnectedStateMs = 0;
  std::uint32_t errorAfterHangUp = 0;     // not 0: a dial hung up before it decided reports it
  std::uint32_t errorAfterHangUpMs = 500; // that long after the hang-up

  bool operator==(const SimRasDialScript&) const = default;
};

// Results the phonebook calls return instead of doing their work (0: none).
struct SimRasFaults {
  std::uint32_t setEntryProperties = 0;
  std::uint32_t setEntryDialParams = 0;
  std::uint32_t getEntryDialParams = 0;
  std::uint32_t deleteEntry = 0;
};

class SimRas final : public RasPort {
 public:
  // RAS numbers the simulation answers with.
  static constexpr std::uint32_t kInvalidHandle = 6;         // ERROR_INVALID_HANDLE
  static constexpr std::uint32_t kInvalidName = 123;         // ERROR_INVALID_NAME
  static constexpr std::uint32_t kAlreadyExists = 183;       // ERROR_ALREADY_EXISTS
  static constexpr std::uint32_t kEntryNotFound = 623;       // ERROR_CANNOT_FIND_PHONEBOOK_ENTRY
  static constexpr std::uint32_t kProjectionNotDone = 730;   // ERROR_PROJECTION_NOT_COMPLETE

  struct Entry {
    RasEntryProperties properties;
    std::optional<RasDialCredentials> credentials;  // saved dial parameters

    bool operator==(const Entry&) const = default;
  };

  struct DialRecord {
    RasHandle handle = 0;
    Text entryName;
    RasDialCredentials credentials;
    std::uint64_t startedAt = 0;  // virtual time
    // Whether the entry sent everything through the tunnel when it was dialled,
    // and the tunnel type it asked for then.
    bool remoteDefaultGateway = true;
    RasVpnStrategy vpnStrategy = RasVpnStrategy::PptpFirst;
  };

  // `loop` must outlive the simulation.
  explicit SimRas(VirtualEventLoop& loop);
  ~SimRas() override;
  SimRas(const SimRas&) = delete;
  SimRas& operator=(const SimRas&) = delete;

  // The script of every dial that has none queued.
  void SetScript(SimRasDialScript script) { script_ = std::move(script); }
  const SimRasDialScript& Script() const { return script_; }
  // A script for the next dial only; several play in order.
  void QueueScript(SimRasDialScript script) { queued_.push_back(std::move(script)); }
  SimRasFaults faults;
  // Hands the handle value of a connection the system no longer knows to the
  // next dial, as Windows may; a late report of the old dial then carries
  // the same value as the new one's.
  bool reuseFreedHandles = false;

  // The phonebook.
  std::optional<Entry> FindEntry(TextView entryName) const;
  std::vector<Text> EntryNames() const;
  void AddEntry(TextView entryName, Entry entry);

  // Connections.
  const std::vector<DialRecord>& Dials() const { return dials_; }
  const std::vector<RasHandle>& HangUps() const { return hangUps_; }
  // A connection of another program, up until it is hung up.
  RasHandle AddForeignConnection(TextView entryName);
  // Connections the system lists now, first first.
  std::vector<RasActiveConnection> ActiveConnections() const;
  // The machine restarts: every connection and dial is gone, with what it
  // still had to report; the phonebook (a file) stays.
  void Restart();
  // Virtual time at which the handle's connection came up, when it did.
  std::optional<std::uint64_t> ConnectedAt(RasHandle handle) const;
  // The handle's connection, up now, drops now; false when it is not up.
  bool DropNow(RasHandle handle);
  // The handle's dial reports `event` at the next delivery, whatever its
  // script says: a stray or late report a test puts at a chosen moment.
  // False when the system never knew the handle.
  bool ReportNow(RasHandle handle, RasDialEvent event);

  // RasPort
  std::uint32_t SetEntryProperties(TextView entryName, const RasEntryProperties& props) override;
  std::uint32_t SetEntryDialParams(TextView entryName, const RasDialCredentials& credentials) override;
  std::uint32_t GetEntryDialParams(TextView entryName, RasDialCredentials& credentials) override;
  std::uint32_t GetEntryPhoneNumber(TextView entryName, Text& phoneNumber) override;
  std::uint32_t ValidateEntryName(TextView entryName) override;
  std::uint32_t DeleteEntry(TextView entryName) override;
  std::uint32_t Dial(TextView entryName, const RasDialCredentials& credentials, RasHandle& handle,
                     RasDialNotifier notify) override;
  RasStatus GetConnectStatus(RasHandle handle) override;
  std::uint32_t GetClientIp(RasHandle handle, Text& clientIp) override;
  std::uint32_t GetServerIp(RasHandle handle, Text& serverIp) override;
  std::uint32_t HangUp(RasHandle handle) override;
  std::optional<RasActiveConnection> FirstActiveConnection() override;
  std::vector<RasActiveConnection> ActiveConnections() override {
    return std::as_const(*this).ActiveConnections();
  }
  std::uint32_t GetStatistics(RasHandle handle, RasByteCounts& counts) override;
  Text ErrorText(std::uint32_t error) override;

 private:
  struct Connection;
  struct Notification {
    std::uint64_t dueAt = 0;
    std::uint64_t sequence = 0;
    const Connection* connection = nullptr;  // the dial that reports
    RasDialEvent event;
  };

  // The newest connection with the handle value.
  const Connection* Find(RasHandle handle) const;
  Connection* Find(RasHandle handle);
  bool Listed(const Connection& connection) const;  // the system still lists it
  RasHandle NewHandle();
  void Schedule(std::uint64_t dueAt, const Connection& connection, RasDialEvent event);
  void Reschedule();
  void DeliverDue();

  VirtualEventLoop& loop_;
  std::unique_ptr<Timer> timer_;
  SimRasDialScript script_;
  std::deque<SimRasDialScript> queued_;
  std::map<Text, Entry, std::less<>> phonebook_;
  std::vector<std::unique_ptr<Connection>> connections_;  // dial order
  std::vector<DialRecord> dials_;
  std::vector<RasHandle> hangUps_;
  std::vector<Notification> pending_;
  std::uint64_t nextSequence_ = 0;
  RasHandle nextHandle_ = 0x1001;
};

}  // namespace dezor::sim
