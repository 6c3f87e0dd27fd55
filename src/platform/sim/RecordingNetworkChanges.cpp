/*
 * Each operation passes through Record, which stores its name, arguments and the loop's tick, then
 * runs onCall. An operation's own effect, where it has one, comes after that, so a throw from
 * onCall leaves the call recorded and the effect undone. Calls and CountOf read the stored list
 * back.
 */
#include "platform/sim/RecordingNetworkChanges.h"

#include <algorithm>

namespace dezor::sim {

void RecordingNetworkChanges::Record(std::string call, Text serverAddress, RoutingChoice choice) {
  // The name is copied, not moved, because onCall still needs it on the next line.
  changes_.push_back({call, std::move(serverAddress), std::move(choice), loop_.TickCount()});
  if (onCall) onCall(call);
}

void RecordingNetworkChanges::PrepareRoutesBeforeDial(TextView serverAddress,
                                                      const RoutingChoice& choice) {
  Record("PrepareRoutesBeforeDial", Text(serverAddress), choice);
}

void RecordingNetworkChanges::ApplyNetworkOnConnected(const RoutingChoice& choice) {
  Record("ApplyNetworkOnConnected", {}, choice);
}

void RecordingNetworkChanges::RestoreNetworkOnDisconnect() {
  Record("RestoreNetworkOnDisconnect");
}

void RecordingNetworkChanges::RestoreNetworkOnExit() { Record("RestoreNetworkOnExit"); }

void RecordingNetworkChanges::RestoreLocalDns() { Record("RestoreLocalDns"); }

ProhibitIpSecState RecordingNetworkChanges::ReadProhibitIpSec() {
  Record("ReadProhibitIpSec");
  // Read after onCall has run, so a handler that changes prohibitIpSec decides what this very call
  // returns.
  return prohibitIpSec;
}

bool RecordingNetworkChanges::SetProhibitIpSec() {
  Record("SetProhibitIpSec");
  // A missing key stays missing and the call reports failure; from NotSet or Set the state ends as
  // Set, so repeated calls succeed.
  if (prohibitIpSec == ProhibitIpSecState::KeyMissing) return false;
  prohibitIpSec = ProhibitIpSecState::Set;
  return true;
}

void RecordingNetworkChanges::ForceL2tpPrerequisites() {
  Record("ForceL2tpPrerequisites");
  // The call is recorded before the wait, so atTick marks its start.
  DelayWithMessages(loop_, kL2tpPreparationMs);
}

std::vector<std::string> RecordingNetworkChanges::Calls() const {
  std::vector<std::string> calls;
  for (const NetworkChange& change : changes_) calls.push_back(change.call);
  return calls;
}

std::size_t RecordingNetworkChanges::CountOf(std::string_view call) const {
  return static_cast<std::size_t>(std::count_if(
      changes_.begin(), changes_.end(),
      [call](const NetworkChange& change) { return change.call == call; }));
}

}  // namespace dezor::sim
