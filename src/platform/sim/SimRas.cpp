/*
 * Plays dials from scripts against a phonebook held in memory. Dial copies a script into a
 * Connection and schedules its notifications; from then on the status, address and statistics
 * queries compute their answer from the connection's few time points and the loop's current time,
 * so nothing has to be updated as time passes. HangUp and DropNow act by changing those time
 * points. Notifications wait in one shared list that a single timer serves, so code that schedules
 * or removes entries must call Reschedule afterwards. Connections remain in their list after they
 * end, until Restart empties it.
 */
#include "platform/sim/SimRas.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

namespace dezor::sim {

namespace {

Text Decimal(std::uint32_t number) {
  const std::string digits = std::to_string(number);
  return Text(digits.begin(), digits.end());
}

bool UsableEntryName(TextView name) {
  if (name.empty() || name.size() > 256) return false;
  return name.find_first_of(u"\\/:*?\"<>|") == TextView::npos;
}

// The product is formed in 64 bits and only the result is cut to 32: 3,000,000,000 bytes per
// second over 2,000 ms make 6,000,000,000, which reads back as 1,705,032,704.
std::uint32_t Bytes(std::uint32_t perSecond, std::uint64_t ms) {
  // The counters are 32-bit and wrap.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(perSecond) * ms / 1000);
}

}  // namespace

// One dial or foreign connection. The methods derive its later moments from the start, the script
// and the hang-up time, one from the next: decided, up, ended, gone.
struct SimRas::Connection {
  RasHandle handle = 0;
  Text entryName;
  SimRasDialScript script;
  std::uint64_t startedAt = 0;
  std::optional<std::uint64_t> hungUpAt;
  std::uint64_t hangUpSequence = 0;  // notifications scheduled before the hang-up are void
  RasDialNotifier notify;

  // When the dial connects or fails; never when it is hung up first.
  std::optional<std::uint64_t> DecidedAt() const {
    if (script.neverDecides) return std::nullopt;
    const std::uint64_t at = startedAt + script.connectAfterMs;
    if (hungUpAt && *hungUpAt <= at) return std::nullopt;
    return at;
  }
  bool DecidedBy(std::uint64_t now) const {
    const auto at = DecidedAt();
    return at && *at <= now;
  }
  std::optional<std::uint64_t> UpAt() const {
    if (script.failWithError != 0) return std::nullopt;
    return DecidedAt();
  }
  // When the connection ends: its hang-up is done, or it drops.
  std::optional<std::uint64_t> EndedAt() const {
    // The earlier end wins: up at 800 with a drop after 500 ms ends at 1300, even if a hang-up at
    // 1250 would finish at 1350. A failed dial has no end until it is hung up, so it stays listed.
    std::optional<std::uint64_t> ended;
    if (hungUpAt) ended = *hungUpAt + script.hangUpMs;
    if (const auto up = UpAt(); up && script.dropAfterMs != 0) {
      const std::uint64_t drop = *up + script.dropAfterMs;
      if (!ended || drop < *ended) ended = drop;
    }
    return ended;
  }
  // When the system stops listing the connection.
  std::optional<std::uint64_t> GoneAt() const {
    const auto ended = EndedAt();
    if (!ended) return std::nullopt;
    return *ended + script.disconnectedStateMs;
  }
  // The progress state the dial has reached by `now`.
  std::uint32_t ProgressState(std::uint64_t now) const {
    const std::vector<std::uint32_t>& states = script.progressStates;
    if (states.empty()) return 0;
    // Once decided, the answer freezes at the last millisecond before the decision. With the
    // default script, 250 ms gives index 2, state 2; from 800 ms on it is 799 / 100 = 7, capped at
    // index 6, state 18.
    std::uint64_t until = now;
    if (const auto decided = DecidedAt(); decided && *decided <= until) {
      until = *decided > startedAt ? *decided - 1 : startedAt;
    }
    const std::uint64_t elapsed = until - std::min(until, startedAt);
    const std::uint64_t step = script.progressStepMs;
    const std::uint64_t index = step == 0 ? states.size() - 1 : elapsed / step;
    return states[static_cast<std::size_t>(std::min<std::uint64_t>(index, states.size() - 1))];
  }
};

SimRas::SimRas(VirtualEventLoop& loop)
    : loop_(loop), timer_(loop.CreateTimer("sim.ras", 1, [this] { DeliverDue(); })) {}

SimRas::~SimRas() = default;

// --- Phonebook ---

std::optional<SimRas::Entry> SimRas::FindEntry(TextView entryName) const {
  const auto found = phonebook_.find(entryName);
  if (found == phonebook_.end()) return std::nullopt;
  return found->second;
}

std::vector<Text> SimRas::EntryNames() const {
  std::vector<Text> names;
  for (const auto& [name, entry] : phonebook_) names.push_back(name);
  return names;
}

void SimRas::AddEntry(TextView entryName, Entry entry) { phonebook_[Text(entryName)] = std::move(entry); }

std::uint32_t SimRas::SetEntryProperties(TextView entryName, const RasEntryProperties& props) {
  if (faults.setEntryProperties != 0) return faults.setEntryProperties;
  if (!UsableEntryName(entryName)) return kInvalidName;
  // Creates the entry or replaces its properties; credentials already saved with it stay.
  phonebook_[Text(entryName)].properties = props;
  return 0;
}

std::uint32_t SimRas::SetEntryDialParams(TextView entryName, const RasDialCredentials& credentials) {
  if (faults.setEntryDialParams != 0) return faults.setEntryDialParams;
  // Credentials need an existing entry, so SetEntryProperties or AddEntry has to come first.
  const auto found = phonebook_.find(entryName);
  if (found == phonebook_.end()) return kEntryNotFound;
  found->second.credentials = credentials;
  return 0;
}

std::uint32_t SimRas::GetEntryDialParams(TextView entryName, RasDialCredentials& credentials) {
  if (faults.getEntryDialParams != 0) return faults.getEntryDialParams;
  const auto found = phonebook_.find(entryName);
  if (found == phonebook_.end()) return kEntryNotFound;
  // An entry with nothing saved still succeeds and hands back default credentials; on an error the
  // caller's object is left alone.
  credentials = found->second.credentials.value_or(RasDialCredentials{});
  return 0;
}

std::uint32_t SimRas::GetEntryPhoneNumber(TextView entryName, Text& phoneNumber) {
  const auto found = phonebook_.find(entryName);
  if (found == phonebook_.end()) return kEntryNotFound;
  phoneNumber = found->second.properties.localPhoneNumber;
  return 0;
}

std::uint32_t SimRas::ValidateEntryName(TextView entryName) {
  if (!UsableEntryName(entryName)) return kInvalidName;
  if (phonebook_.find(entryName) != phonebook_.end()) return kAlreadyExists;
  return 0;
}

std::uint32_t SimRas::DeleteEntry(TextView entryName) {
  if (faults.deleteEntry != 0) return faults.deleteEntry;
  const auto found = phonebook_.find(entryName);
  if (found == phonebook_.end()) return kEntryNotFound;
  phonebook_.erase(found);
  return 0;
}

// --- Connections ---

const SimRas::Connection* SimRas::Find(RasHandle handle) const {
  // Searched from the newest back: with reuseFreedHandles an ended connection and a live one can
  // share a handle value, and the live one must answer.
  for (auto it = connections_.rbegin(); it != connections_.rend(); ++it) {
    if ((*it)->handle == handle) return it->get();
  }
  return nullptr;
}

RasHandle SimRas::NewHandle() {
  if (reuseFreedHandles) {
    for (const auto& old : connections_) {
      // A value is free only if its newest holder is unlisted. If 0x1001 already went to a second
      // dial that is still up, the first dial's record matches too, but Find returns the second
      // and the value is passed over.
      const Connection* holder = Find(old->handle);
      if (holder != nullptr && !Listed(*holder)) return old->handle;
    }
  }
  return nextHandle_++;
}

SimRas::Connection* SimRas::Find(RasHandle handle) {
  return const_cast<Connection*>(std::as_const(*this).Find(handle));
}

bool SimRas::Listed(const Connection& connection) const {
  const auto gone = connection.GoneAt();
  return !gone || loop_.Now() < *gone;
}

std::uint32_t SimRas::Dial(TextView entryName, const RasDialCredentials& credentials,
                           RasHandle& handle, RasDialNotifier notify) {
  // The entry is looked up before a script is taken, so a dial to an unknown entry leaves the
  // queue as it was.
  const auto entry = phonebook_.find(entryName);
  if (entry == phonebook_.end()) return kEntryNotFound;
  const bool remoteDefaultGateway = entry->second.properties.remoteDefaultGateway;
  const RasVpnStrategy vpnStrategy = entry->second.properties.vpnStrategy;
  SimRasDialScript script = script_;
  if (!queued_.empty()) {
    script = std::move(queued_.front());
    queued_.pop_front();
  }
  // A refusal uses up its queued script but leaves no connection, dial record or notification, and
  // the handle is not written.
  if (script.dialResult != 0) return script.dialResult;

  auto connection = std::make_unique<Connection>();
  connection->handle = NewHandle();
  connection->entryName = Text(entryName);
  connection->script = std::move(script);
  connection->startedAt = loop_.Now();
  connection->notify = std::move(notify);
  const Connection& dial = *connection;
  connections_.push_back(std::move(connection));
  dials_.push_back(
      DialRecord{dial.handle, dial.entryName, credentials, dial.startedAt, remoteDefaultGateway,
                 vpnStrategy});

  const SimRasDialScript& s = dial.script;
  std::uint32_t reached = 0;
  for (std::size_t i = 0; i < s.progressStates.size(); ++i) {
    const std::uint64_t offset = static_cast<std::uint64_t>(i) * s.progressStepMs;
    // States that would fall on or after the decision are not reported. With 250 ms to connect and
    // a 100 ms step, offsets 0, 100 and 200 are scheduled and 300 ends the loop; a failure at 250
    // then carries the state from 200.
    if (!s.neverDecides && offset >= s.connectAfterMs) break;
    Schedule(dial.startedAt + offset, dial, RasDialEvent{s.progressStates[i], 0});
    reached = s.progressStates[i];
  }
  if (!s.neverDecides) {
    const RasDialEvent decided = s.failWithError != 0 ? RasDialEvent{reached, s.failWithError}
                                                      : RasDialEvent{kRasStateConnected, 0};
    Schedule(dial.startedAt + s.connectAfterMs, dial, decided);
  }
  // The wait set here is at least 1 ms, so the caller has the handle before the first notification
  // comes.
  Reschedule();
  handle = dial.handle;
  return 0;
}

RasHandle SimRas::AddForeignConnection(TextView entryName) {
  auto connection = std::make_unique<Connection>();
  connection->handle = nextHandle_++;
  connection->entryName = Text(entryName);
  // Up from the moment it is added: 0 ms to connect, no failure, no drop. It takes neither the
  // current nor a queued script, has no notifier and does not appear in Dials().
  connection->script.progressStates.clear();
  connection->script.connectAfterMs = 0;
  connection->startedAt = loop_.Now();
  const RasHandle handle = connection->handle;
  connections_.push_back(std::move(connection));
  return handle;
}

std::vector<RasActiveConnection> SimRas::ActiveConnections() const {
  std::vector<RasActiveConnection> listed;
  for (const auto& connection : connections_) {
    if (Listed(*connection)) listed.push_back({connection->handle, connection->entryName});
  }
  return listed;
}

void SimRas::Restart() {
  connections_.clear();
  // Pending notifications point to the connections, so both lists are emptied together. The handle
  // counter carries on, so handles given out before the restart do not come back.
  pending_.clear();
  Reschedule();
}

std::optional<std::uint64_t> SimRas::ConnectedAt(RasHandle handle) const {
  const Connection* connection = Find(handle);
  if (!connection) return std::nullopt;
  const auto up = connection->UpAt();
  if (!up || *up > loop_.Now()) return std::nullopt;
  return up;
}

RasStatus SimRas::GetConnectStatus(RasHandle handle) {
  const Connection* connection = Find(handle);
  if (!connection || !Listed(*connection)) return RasStatus{kInvalidHandle, 0, 0};
  const std::uint64_t now = loop_.Now();
  // The end is tested before the connected state. Up at 800, hung up at 1000 with 100 ms to hang
  // up and 50 ms as disconnected: connected through 1099, disconnected from 1100 through 1149, an
  // invalid handle from 1150.
  if (const auto ended = connection->EndedAt(); ended && now >= *ended) {
    return RasStatus{0, kRasStateDisconnected, 0};
  }
  if (connection->DecidedBy(now)) {
    if (connection->script.failWithError != 0) {
      return RasStatus{0, connection->ProgressState(now), connection->script.failWithError};
    }
    return RasStatus{0, kRasStateConnected, 0};
  }
  return RasStatus{0, connection->ProgressState(now), 0};
}

std::uint32_t SimRas::GetClientIp(RasHandle handle, Text& clientIp) {
  const RasStatus status = GetConnectStatus(handle);
  if (status.result != 0) return status.result;
  if (status.state != kRasStateConnected || status.error != 0) return kProjectionNotDone;
  // Find cannot return null here: a status result of 0 means the handle was found.
  clientIp = Find(handle)->script.clientIp;
  return 0;
}

std::uint32_t SimRas::GetServerIp(RasHandle handle, Text& serverIp) {
  const RasStatus status = GetConnectStatus(handle);
  if (status.result != 0) return status.result;
  if (status.state != kRasStateConnected || status.error != 0) return kProjectionNotDone;
  serverIp = Find(handle)->script.serverIp;
  return 0;
}

std::uint32_t SimRas::HangUp(RasHandle handle) {
  hangUps_.push_back(handle);
  Connection* connection = Find(handle);
  if (!connection || !Listed(*connection)) return kInvalidHandle;
  if (connection->hungUpAt) return 0;  // already going down
  const std::uint64_t now = loop_.Now();
  // Both values are read before hungUpAt is set, because the hang-up time changes what DecidedAt
  // answers.
  const bool undecided = !connection->DecidedBy(now);
  const std::uint32_t reached = connection->ProgressState(now);
  connection->hungUpAt = now;
  // Lower numbers belong to reports scheduled before the hang-up. The erase below removes those
  // still pending, and DeliverDue uses the number to skip those it has already taken out. The
  // error scheduled next gets this number, so it passes.
  connection->hangUpSequence = nextSequence_;
  std::erase_if(pending_, [connection](const Notification& n) { return n.connection == connection; });
  if (undecided && connection->script.errorAfterHangUp != 0) {
    // The error can outlive the handle: hung up at 300 with the default times, the handle is gone
    // at 400 and the error is reported at 800.
    Schedule(now + connection->script.errorAfterHangUpMs, *connection,
             RasDialEvent{reached, connection->script.errorAfterHangUp});
  }
  Reschedule();
  return 0;
}

std::optional<RasActiveConnection> SimRas::FirstActiveConnection() {
  const std::vector<RasActiveConnection> listed = std::as_const(*this).ActiveConnections();
  if (listed.empty()) return std::nullopt;
  return listed.front();
}

std::uint32_t SimRas::GetStatistics(RasHandle handle, RasByteCounts& counts) {
  const Connection* connection = Find(handle);
  if (!connection || !Listed(*connection)) return kInvalidHandle;
  counts = RasByteCounts{};
  const std::uint64_t now = loop_.Now();
  const auto up = connection->UpAt();
  if (!up || *up > now) return 0;
  std::uint64_t end = now;
  // Traffic stops at the hang-up request, not when the hang-up is done: up at 800 and hung up at
  // 2800 with 1,000 bytes per second, the count stays at 2,000.
  if (connection->hungUpAt) end = std::min(end, *connection->hungUpAt);
  if (const auto ended = connection->EndedAt()) end = std::min(end, *ended);
  const std::uint64_t ms = end > *up ? end - *up : 0;
  counts.transmitted = Bytes(connection->script.bytesSentPerSecond, ms);
  counts.received = Bytes(connection->script.bytesReceivedPerSecond, ms);
  return 0;
}

Text SimRas::ErrorText(std::uint32_t error) {
  switch (error) {
    case kInvalidHandle: return u"The handle is invalid.";
    case kInvalidName: return u"The filename, directory name, or volume label syntax is incorrect.";
    case kAlreadyExists: return u"Cannot create a file when that file already exists.";
    case 601: return u"The port handle is invalid.";
    case kEntryNotFound: return u"The system could not find the phone book entry for this connection.";
    case 619: return u"A connection to the remote computer could not be established.";
    case 633: return u"The modem (or other connecting device) is already in use or is not configured properly.";
    case 691: return u"Access was denied because the username and/or password was invalid on the domain.";
    case 720: return u"A connection to the remote computer could not be established.";
    case kProjectionNotDone: return u"The computer is not registered on the remote network yet.";
    case 800: return u"Unable to establish the VPN connection.";
    case 930: return u"The authentication server did not respond to authentication requests in a timely fashion.";
    default: return u"RAS error " + Decimal(error);
  }
}

// Rewrites the script's drop time so that EndedAt gives the current time: up at 800 and dropped at
// 1500 sets 700. No notification is scheduled; the drop shows in the queries.
bool SimRas::DropNow(RasHandle handle) {
  Connection* connection = Find(handle);
  const std::uint64_t now = loop_.Now();
  if (!connection || !Listed(*connection)) return false;
  const auto up = connection->UpAt();
  if (!up || *up > now || connection->hungUpAt) return false;
  // A drop after 0 ms would be none: it drops at the next millisecond then.
  connection->script.dropAfterMs = static_cast<std::uint32_t>(std::max<std::uint64_t>(now - *up, 1));
  return true;
}

bool SimRas::ReportNow(RasHandle handle, RasDialEvent event) {
  const Connection* connection = Find(handle);
  if (!connection) return false;
  // The new sequence number lets a report for a connection already hung up pass the filter in
  // DeliverDue. Without a notifier the report is discarded there.
  Schedule(loop_.Now(), *connection, event);
  Reschedule();
  return true;
}

// --- Notifications ---

void SimRas::Schedule(std::uint64_t dueAt, const Connection& connection, RasDialEvent event) {
  // Leaves the timer alone. The sequence number orders events due in the same millisecond and
  // tells on which side of a hang-up they were scheduled.
  pending_.push_back(Notification{dueAt, nextSequence_++, &connection, event});
}

void SimRas::Reschedule() {
  if (pending_.empty()) {
    timer_->SetEnabled(false);
    return;
  }
  std::uint64_t due = pending_.front().dueAt;
  for (const Notification& n : pending_) due = std::min(due, n.dueAt);
  const std::uint64_t now = loop_.Now();
  // A timer of interval 0 never fires; one due now fires at the next millisecond.
  const std::uint64_t wait = due > now ? due - now : 1;
  timer_->SetEnabled(false);
  // A longer wait is cut to the 32-bit limit; the timer then fires early, DeliverDue finds nothing
  // due and calls Reschedule for the rest.
  timer_->SetInterval(static_cast<std::uint32_t>(std::min<std::uint64_t>(wait, UINT32_MAX)));
  timer_->SetEnabled(true);
}

void SimRas::DeliverDue() {
  const std::uint64_t now = loop_.Now();
  std::vector<Notification> due;
  for (const Notification& n : pending_) {
    if (n.dueAt <= now) due.push_back(n);
  }
  // The due entries leave pending_ and the timer is set again before the first notifier runs,
  // since a notifier may dial, hang up or restart and so change both.
  std::erase_if(pending_, [now](const Notification& n) { return n.dueAt <= now; });
  std::sort(due.begin(), due.end(), [](const Notification& a, const Notification& b) {
    return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.sequence < b.sequence;
  });
  Reschedule();
  for (const Notification& n : due) {
    // Gone with a restart inside an earlier notification of this round.
    const Connection* connection = n.connection;
    const bool known = std::any_of(connections_.begin(), connections_.end(),
                                   [connection](const auto& c) { return c.get() == connection; });
    if (!known || !connection->notify) continue;
    // Hung up by an earlier notification of this round.
    if (connection->hungUpAt && n.sequence < connection->hangUpSequence) continue;
    // A restart inside the notifier destroys the connection and the function stored in it; the
    // copy lives until the call returns.
    const RasDialNotifier notify = connection->notify;  // may dial or hang up inside
    notify(connection->handle, n.event);
  }
}

}  // namespace dezor::sim
