#include "core/vpn/RasConnection.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/vpn/RasStateText.h"

namespace dezor {

struct RasConnection::DialState {
  std::uint32_t connectState = 0;
  Text statusStr;
  Text clientIp;
  // The number of the last dial started, 0 once a new attempt retired it. A
  // dial that a newer attempt replaced may still report its failure after its
  // hang-up; that report must not land on the newer attempt. A dial hung up
  // with no newer attempt begun (a disconnect or the deadline) keeps
  // reporting, so its late error still shows. Dials are told apart by their
  // number, not their handle: the system may hand a freed handle value to
  // the next dial.
  std::uint64_t latestDial = 0;
  std::uint64_t dialsStarted = 0;
  std::function<void(std::uint32_t)> onDialError;
};

namespace {

// The text of a state or error number as the dialer shows it.
Text StateText(RasPort& ras, std::uint32_t number) {
  if (auto name = RasStateName(number)) return *std::move(name);
  return ras.ErrorText(number);
}

}  // namespace

RasConnection::RasConnection(RasPort& ras, EventLoop& loop)
    : ras_(ras), loop_(loop), state_(std::make_shared<DialState>()) {}

RasConnection::~RasConnection() = default;

std::uint32_t RasConnection::ConnectState() const { return state_->connectState; }
const Text& RasConnection::StatusStr() const { return state_->statusStr; }
const Text& RasConnection::ClientIP() const { return state_->clientIp; }
const Text& RasConnection::PhoneCanonical() const { return phoneCanonical_; }
const Text& RasConnection::CurConnName() const { return curConnName_; }
RasHandle RasConnection::CurRasConn() const { return curRasConn_; }
const RasDialCredentials& RasConnection::DialParams() const { return dialParams_; }

std::uint32_t RasConnection::Fail(std::uint32_t result) {
  if (result != 0) state_->statusStr = ras_.ErrorText(result);
  return result;
}

std::uint32_t RasConnection::GetDialParams() {
  RasDialCredentials credentials;
  const std::uint32_t result = ras_.GetEntryDialParams(EntryName, credentials);
  if (result == 0) dialParams_ = std::move(credentials);
  return Fail(result);
}

std::uint32_t RasConnection::ConnectEx(RasHandle& handle) {
  // The notifier holds the state weakly and the port by reference: the port
  // outlives every dialer, and a dialer that is gone is not written to.
  std::weak_ptr<DialState> weakState = state_;
  RasPort* ras = &ras_;
  RasHandle started = 0;
  const std::uint64_t number = ++state_->dialsStarted;
  const std::uint32_t result = ras_.Dial(
      EntryName, dialParams_, started,
      [weakState, ras, number](RasHandle dialHandle, const RasDialEvent& event) {
        const std::shared_ptr<DialState> state = weakState.lock();
        if (!state || number != state->latestDial) return;
        if (event.error != 0) {
          state->connectState = event.error;
          state->statusStr = ras->ErrorText(event.error);
          if (state->onDialError) state->onDialError(event.error);
          return;
        }
        state->connectState = event.state;
        state->statusStr = StateText(*ras, event.state);
        if (event.state == kRasStateConnected) {
          // The tunnel's address is known from the moment the dial connects.
          Text clientIp;
          if (ras->GetClientIp(dialHandle, clientIp) == 0) state->clientIp = std::move(clientIp);
        }
      });
  state_->latestDial = result == 0 ? number : 0;
  if (result == 0) {
    handle = started;
    state_->connectState = 0;
  }
  return Fail(result);
}

void RasConnection::SetDialErrorListener(std::function<void(std::uint32_t)> listener) {
  state_->onDialError = std::move(listener);
}

void RasConnection::RetireDials() {
  state_->latestDial = 0;
  state_->connectState = 0;
}

Text RasConnection::GetMessText() const { return StateText(ras_, state_->connectState); }

std::uint32_t RasConnection::CurrentStatusEx(RasHandle handle, int /*subEntry*/) {
  DialState& state = *state_;
  state.connectState = kRasNoConnection;
  if (handle == 0) {
    state.statusStr = ras_.ErrorText(kRasNoConnection);
    return kRasNoConnection;
  }
  const RasStatus status = ras_.GetConnectStatus(handle);
  if (status.result != 0) {
    state.statusStr = ras_.ErrorText(kRasNoConnection);
    return status.result;
  }
  state.connectState = status.error != 0 ? status.error : status.state;
  state.statusStr = StateText(ras_, state.connectState);
  return 0;
}

std::uint32_t RasConnection::GetProtocolEx(RasHandle handle) {
  Text clientIp;
  const std::uint32_t result = ras_.GetClientIp(handle, clientIp);
  if (result == 0) state_->clientIp = std::move(clientIp);
  return Fail(result);
}

std::uint32_t RasConnection::GetEntryProperties() {
  Text phone;
  const std::uint32_t result = ras_.GetEntryPhoneNumber(EntryName, phone);
  if (result == 0) phoneCanonical_ = std::move(phone);
  return Fail(result);
}

// The waits between polls process pending events, also with `events` off.
// The dialer runs on the main thread, where a wait that processes nothing
// would freeze the window for up to the whole time-out and, on the event
// loop's terms, has no form that neither spins nor stalls the clock: waiting
// for events ends at once while anything is pending. Processing events keeps
// the window, the dial notifications and the timers going, as every other
// wait of the client does; callers re-read what they depend on afterwards.
std::uint32_t RasConnection::DisconnectEx(RasHandle handle, int subEntry, bool /*events*/,
                                          std::uint32_t timeoutMs) {
  const std::uint32_t result = ras_.HangUp(handle);
  const std::uint32_t start = loop_.TickCount();
  for (;;) {
    CurrentStatusEx(handle, subEntry);
    const std::uint32_t stateNow = ConnectState();
    if (stateNow == kRasStateDisconnected || stateNow == kRasNoConnection) break;
    const std::uint32_t elapsed = loop_.TickCount() - start;
    if (elapsed >= timeoutMs || loop_.Terminating()) break;
    DelayWithMessages(loop_, std::min(kDisconnectPollMs, timeoutMs - elapsed));
  }
  return Fail(result);
}

std::uint32_t RasConnection::ValidateName(TextView entryName) {
  return Fail(ras_.ValidateEntryName(entryName));
}

std::uint32_t RasConnection::GetConnection() {
  curConnName_.clear();
  curRasConn_ = 0;
  const std::optional<RasActiveConnection> first = ras_.FirstActiveConnection();
  if (!first) return Fail(kRasNoConnection);
  curConnName_ = first->entryName;
  curRasConn_ = first->handle;
  return 0;
}

std::uint32_t RasConnection::DeletePhonebook() {
  const std::uint32_t result = ras_.DeleteEntry(EntryName);
  if (result == 0) EntryName.clear();
  return Fail(result);
}

}  // namespace dezor
