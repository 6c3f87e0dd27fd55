/*
 * Stops a service with its active dependents and starts it again, holding the caller until both
 * phases end while messages are still pumped. Run lists the dependents first, passes StopInOrder
 * that list with RasMan last and StartInOrder one with RasMan first, then gathers both verdicts in
 * the report and one log line. A failed stop does not keep the start phase from running. Within a
 * phase the services share one bound, counted from a single tick count.
 */
#include "core/netconfig/RasServiceRestart.h"

#include <algorithm>
#include <string>

#include "core/base/TextNumber.h"

namespace dezor {

namespace {

// The Win32 code for a start request to a service that is running already; StartInOrder takes it
// as success, as happens when the stop before it was refused.
constexpr std::uint32_t kServiceAlreadyRunning = 1056;

// A missing service counts as stopped, since waiting for it would only use up the bound.
bool IsStopped(ServiceState state) {
  return state == ServiceState::Stopped || state == ServiceState::Missing;
}

// Running, or never going to run: a start that failed falls back to stopped.
bool IsSettledAfterStart(ServiceState state) {
  return state == ServiceState::Running || IsStopped(state);
}

// A dependent that was still starting counts as running, so the restart does not leave it down.
bool WasRunning(ServiceState state) {
  return state == ServiceState::Running || state == ServiceState::StartPending;
}

Text Seconds(std::uint32_t ms) { return DecimalText(ms / 1000) + u" s"; }

}  // namespace

ServiceRestartReport RasServiceRestart::Run() {
  ServiceRestartReport report;
  if (services_.QueryState(kRasManService) == ServiceState::Missing) {
    Note(LogLevel::Warning, u"no RasMan service: nothing restarted");
    return report;
  }
  report.rasManFound = true;

  // Must be read before anything stops: a stopped dependent is no longer active and would be
  // missing from the list.
  const std::vector<Text> dependents = services_.ActiveDependents(kRasManService);
  std::vector<Text> toRestart;
  for (const Text& dependent : dependents) {
    // A dependent that is already stopping still goes through the stop phase, but is not started
    // again.
    if (WasRunning(services_.QueryState(dependent))) toRestart.push_back(dependent);
  }
  // Started in the reverse of the stop order: what others depend on first.
  std::reverse(toRestart.begin(), toRestart.end());

  std::vector<Text> stopOrder = dependents;
  stopOrder.emplace_back(kRasManService);
  report.allStopped = StopInOrder(stopOrder);

  std::vector<Text> startOrder{Text(kRasManService)};
  startOrder.insert(startOrder.end(), toRestart.begin(), toRestart.end());
  report.allRunning = StartInOrder(startOrder);
  report.restartedDependents = toRestart;

  Text summary = u"RasMan restarted";
  for (std::size_t i = 0; i < toRestart.size(); ++i) {
    summary += (i == 0 ? u" with " : u", ") + toRestart[i];
  }
  if (!report.allStopped || !report.allRunning) summary += u" (not every service followed)";
  Note(report.allStopped && report.allRunning ? LogLevel::Info : LogLevel::Warning, summary);
  return report;
}

bool RasServiceRestart::StopInOrder(const std::vector<Text>& names) {
  const std::uint32_t phaseStart = loop_.TickCount();
  bool allStopped = true;
  for (const Text& name : names) {
    const std::uint32_t result = services_.RequestStop(name);
    const ServiceState state = services_.QueryState(name);
    // A refused request leaves nothing to wait for unless the service is
    // stopping anyway.
    const bool stopping = result == 0 || state == ServiceState::StopPending;
    // A service that had stopped by itself also fails the request; its state lets it through here,
    // and the wait below returns at once.
    if (!stopping && !IsStopped(state)) {
      Note(LogLevel::Warning, name + u" refused to stop (error " + DecimalText(result) + u")");
      allStopped = false;
      continue;
    }
    // With a bound of 15000 ms, a first service that takes 14000 ms leaves the second about 1000
    // ms.
    if (!WaitFor(name, IsStopped, phaseStart, timing_.stopBoundMs)) {
      Note(LogLevel::Warning, name + u" did not stop within " + Seconds(timing_.stopBoundMs));
      allStopped = false;
    }
  }
  return allStopped;
}

bool RasServiceRestart::StartInOrder(const std::vector<Text>& names) {
  const std::uint32_t phaseStart = loop_.TickCount();
  std::vector<Text> starting;
  bool allRunning = true;
  for (const Text& name : names) {
    // The requests all go out before the first wait, so the services come up side by side within
    // the one bound.
    const std::uint32_t result = services_.RequestStart(name);
    if (result == 0 || result == kServiceAlreadyRunning) {
      starting.push_back(name);
    } else {
      Note(LogLevel::Warning, name + u" did not start (error " + DecimalText(result) + u")");
      allRunning = false;
    }
  }
  for (const Text& name : starting) {
    const bool settled = WaitFor(name, IsSettledAfterStart, phaseStart, timing_.startBoundMs);
    // Settled includes stopped, which ends the wait early for a start that failed; only this
    // second look tells it from running.
    if (!settled || services_.QueryState(name) != ServiceState::Running) {
      Note(LogLevel::Warning, name + u" did not come up within " + Seconds(timing_.startBoundMs));
      allRunning = false;
    }
  }
  return allRunning;
}

bool RasServiceRestart::WaitFor(TextView service, const std::function<bool(ServiceState)>& done,
                                std::uint32_t phaseStart, std::uint32_t boundMs) {
  while (true) {
    // The state is checked before the time, so a service that is already there succeeds even when
    // the bound is used up.
    if (done(services_.QueryState(service))) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
    // gives 512 ms.
    const std::uint32_t elapsed = loop_.TickCount() - phaseStart;
    if (elapsed >= boundMs || loop_.Terminating()) return false;
    // The remainder is at least 1 here, which keeps the clamp range valid. With 100 ms left a poll
    // of 250 waits 100, and a poll of 0 waits 1 instead of spinning.
    DelayWithMessages(loop_, std::clamp(timing_.pollMs, std::uint32_t{1}, boundMs - elapsed));
  }
}

}  // namespace dezor
