/*
 * Echo chooses an answer and records the call under the mutex, then turns the answer into a result
 * once the lock is released. A host's own script comes first, then the answer set for unscripted
 * hosts, then the default.
 */
#include "platform/sim/SimPinger.h"

#include <algorithm>
#include <utility>

namespace dezor::sim {

void SimPinger::Script(TextView host, std::vector<Answer> answers) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The play position restarts at 0; an empty list of answers acts as no script.
  scripts_[Text(host)] = HostScript{std::move(answers), 0};
}

EchoResult SimPinger::Echo(TextView host, const EchoSettings& settings) {
  Answer answer = host.empty() ? Unresolved() : Loss();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!host.empty() && unscripted_) answer = *unscripted_;
    calls_.push_back(Call{Text(host), settings});
    if (const auto found = scripts_.find(host);
        found != scripts_.end() && !found->second.answers.empty()) {
      HostScript& script = found->second;
      // With two answers, successive calls use index 0, 1, 1, 1; the test for an empty list keeps
      // size() - 1 from wrapping.
      answer = script.answers[std::min(script.played, script.answers.size() - 1)];
      ++script.played;
    }
  }
  switch (answer.kind) {
    case Answer::Kind::Reply:
      // With a time-out of 1000, a reply at 999 arrives and one at 1000 is lost.
      if (answer.roundTripMs < settings.timeoutMs) {
        return EchoResult{EchoStatus::Reply, answer.roundTripMs, answer.roundTripMs};
      }
      break;  // a reply later than the time-out is a loss
    case Answer::Kind::Loss:
      break;
    case Answer::Kind::Unresolved:
      return EchoResult{EchoStatus::Unresolved, 0, 0};
    case Answer::Kind::Throw:
      // The call is already recorded, so it counts in CallCount although it throws.
      throw SimPingerFault();
  }
  return EchoResult{EchoStatus::TimedOut, 0, settings.timeoutMs};
}

std::vector<SimPinger::Call> SimPinger::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy, so the caller can read it while other threads go on calling Echo.
  return calls_;
}

std::size_t SimPinger::CallCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_.size();
}

std::size_t SimPinger::CallCount(TextView host) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.host == host; }));
}

}  // namespace dezor::sim
