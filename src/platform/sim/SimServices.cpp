/*
 * Moves services between stopped, pending and running without timers. A request stores the pending
 * state with its starting tick and length, and Settle completes it when a later call finds that
 * the time has passed, so code must settle a service before it relies on its state. Stopping walks
 * the dependents and refuses while one is active; starting recurses into the dependencies and adds
 * their remaining time to its own. Requests from outside are logged through Record.
 */
#include "platform/sim/SimServices.h"

#include <algorithm>
#include <limits>

#include "core/lines/CaseFold.h"

namespace dezor::sim {

namespace {

// A length that means the pending state does not end; Settle tests for it before comparing times.
constexpr std::uint32_t kForever = std::numeric_limits<std::uint32_t>::max();

// Pending states count as active, so a dependent that is still stopping continues to block a stop.
bool Active(ServiceState state) {
  return state != ServiceState::Stopped && state != ServiceState::Missing;
}

}  // namespace

void SimServices::Add(SimServiceSetup setup) {
  Service service;
  service.state = setup.running ? ServiceState::Running : ServiceState::Stopped;
  service.setup = std::move(setup);
  // The lookup uses service.setup.name because setup has been moved from. Replacing a service also
  // resets its start count and any pending state.
  if (Service* existing = Find(service.setup.name)) {
    *existing = std::move(service);
  } else {
    services_.push_back(std::move(service));
  }
}

void SimServices::AddWindowsRasServices() {
  Add({.name = u"SstpSvc", .running = true, .stopMs = 600, .startMs = 400});
  Add({.name = u"RasMan", .running = true, .dependsOn = {u"SstpSvc"}, .stopMs = 1500,
       .startMs = 1200});
  Add({.name = u"RasAuto", .running = true, .dependsOn = {u"RasMan"}, .stopMs = 800,
       .startMs = 700});
  Add({.name = u"RemoteAccess", .dependsOn = {u"RasMan"}, .stopMs = 1000, .startMs = 1000});
}

// The pointer leads into services_, so it must not be kept across an Add that can grow the vector.
SimServices::Service* SimServices::Find(TextView name) {
  for (Service& service : services_) {
    if (EqualsIgnoringCase(service.setup.name, name)) return &service;
  }
  return nullptr;
}

const SimServices::Service* SimServices::Find(TextView name) const {
  for (const Service& service : services_) {
    if (EqualsIgnoringCase(service.setup.name, name)) return &service;
  }
  return nullptr;
}

void SimServices::Settle(Service& service) {
  if (service.state != ServiceState::StopPending && service.state != ServiceState::StartPending) {
    return;
  }
  if (service.pendingMs == kForever) return;
  if (loop_.TickCount() - service.pendingSince < service.pendingMs) return;
  if (service.state == ServiceState::StartPending) {
    service.state = ServiceState::Running;
    // Counted when the start completes, not when it is requested; a service added as running
    // begins at 0.
    ++service.starts;
  } else {
    service.state = ServiceState::Stopped;
  }
}

// A stopped service also gives 0, so Start asks only after the dependency has been started or
// found running.
std::uint32_t SimServices::TimeUntilRunning(const Service& service) const {
  if (service.state != ServiceState::StartPending) return 0;
  // The 32-bit difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 it is 32.
  const std::uint32_t elapsed = loop_.TickCount() - service.pendingSince;
  return elapsed >= service.pendingMs ? 0 : service.pendingMs - elapsed;
}

ServiceState SimServices::QueryState(TextView name) {
  Service* service = Find(name);
  if (service == nullptr) return ServiceState::Missing;
  // Polling is what completes a pending state, so a query can change the service.
  Settle(*service);
  return service->state;
}

// Dependents of dependents come before the services they depend on, so the
// list can be stopped in its order.
// A dependency cycle (which Windows refuses to set up) ends at the service
// already being walked.
void SimServices::CollectDependents(const Service& of, std::vector<Service*>& out) {
  std::vector<const Service*> walking;
  CollectDependents(of, out, walking);
}

void SimServices::CollectDependents(const Service& of, std::vector<Service*>& out,
                                    std::vector<const Service*>& walking) {
  walking.push_back(&of);
  for (Service& candidate : services_) {
    const auto& needs = candidate.setup.dependsOn;
    const bool dependsOnIt = std::any_of(needs.begin(), needs.end(), [&](const Text& name) {
      return EqualsIgnoringCase(name, of.setup.name);
    });
    // The search in out keeps a service reached by two paths from being listed twice; the search
    // in walking breaks cycles.
    const bool seen = std::find(out.begin(), out.end(), &candidate) != out.end() ||
                      std::find(walking.begin(), walking.end(), &candidate) != walking.end();
    if (!dependsOnIt || seen) continue;
    CollectDependents(candidate, out, walking);
    // Added after the recursion, so its own dependents precede it: for SstpSvc in the Windows set
    // the list is RasAuto, RemoteAccess, RasMan.
    out.push_back(&candidate);
  }
  walking.pop_back();
}

// An unknown service gives an empty list, the same as one without active dependents.
std::vector<Text> SimServices::ActiveDependents(TextView name) {
  std::vector<Text> names;
  Service* service = Find(name);
  if (service == nullptr) return names;
  std::vector<Service*> dependents;
  CollectDependents(*service, dependents);
  for (Service* dependent : dependents) {
    Settle(*dependent);
    if (Active(dependent->state)) names.push_back(dependent->setup.name);
  }
  return names;
}

std::uint32_t SimServices::RequestStop(TextView name) {
  Service* service = Find(name);
  if (service == nullptr) return Record("stop", name, kServiceDoesNotExist);
  Settle(*service);
  switch (service->state) {
    case ServiceState::Stopped:
      return Record("stop", name, kServiceNotActive);
    case ServiceState::Running:
      break;
    // Both pending states land here, so repeating a stop before the first one has finished fails.
    default:
      return Record("stop", name, kServiceCannotAcceptControl);
  }
  std::vector<Service*> dependents;
  CollectDependents(*service, dependents);
  for (Service* dependent : dependents) {
    // Settling first lets a dependent whose stop time is up no longer count: RasMan can stop 800
    // ms after RasAuto was told to.
    Settle(*dependent);
    if (Active(dependent->state)) return Record("stop", name, kDependentServicesRunning);
  }
  service->state = ServiceState::StopPending;
  service->pendingSince = loop_.TickCount();
  service->pendingMs = service->setup.neverStops ? kForever : service->setup.stopMs;
  // A stop time of 0 takes effect within the request itself.
  Settle(*service);
  return Record("stop", name, 0);
}

std::uint32_t SimServices::Start(Service& service, std::size_t depth) {
  // Deeper than there are services: a dependency cycle.
  if (depth > services_.size()) return kServiceDependencyFail;
  Settle(service);
  if (service.state == ServiceState::Running || service.state == ServiceState::StartPending) {
    return kServiceAlreadyRunning;
  }
  if (service.state == ServiceState::StopPending) return kServiceCannotAcceptControl;
  std::uint32_t dependenciesReadyIn = 0;
  for (const Text& needed : service.setup.dependsOn) {
    Service* dependency = Find(needed);
    if (dependency == nullptr) return kServiceDependencyFail;
    const std::uint32_t result = Start(*dependency, depth + 1);
    // A dependency that already runs or is starting is fine; other errors, such as one that is
    // still stopping, become a dependency failure. Dependencies started earlier in the loop stay
    // started.
    if (result != 0 && result != kServiceAlreadyRunning) return kServiceDependencyFail;
    // Dependencies start side by side, so the longest wait counts, not the sum.
    dependenciesReadyIn = std::max(dependenciesReadyIn, TimeUntilRunning(*dependency));
  }
  service.state = ServiceState::StartPending;
  service.pendingSince = loop_.TickCount();
  // With the Windows set all stopped, starting RasAuto gives SstpSvc 400 ms, RasMan 400 + 1200 =
  // 1600 and RasAuto 1600 + 700 = 2300.
  service.pendingMs = dependenciesReadyIn + service.setup.startMs;
  Settle(service);
  return 0;
}

std::uint32_t SimServices::RequestStart(TextView name) {
  Service* service = Find(name);
  if (service == nullptr) return Record("start", name, kServiceDoesNotExist);
  // Only the service asked for is logged; dependencies that Start brings up leave no request
  // entry.
  return Record("start", name, Start(*service, 0));
}

// Hands the result back so that callers can log and return in one statement. The name is kept as
// the caller spelled it, even when no such service exists.
std::uint32_t SimServices::Record(std::string kind, TextView service, std::uint32_t result) {
  requests_.push_back({std::move(kind), Text(service), loop_.TickCount(), result});
  return result;
}

std::vector<std::string> SimServices::RequestLines() const {
  std::vector<std::string> lines;
  for (const SimServiceRequest& request : requests_) {
    // Refused requests appear too, and look the same as accepted ones.
    lines.push_back(request.kind + " " + TextToUtf8(request.service));
  }
  return lines;
}

// Reads the count as Settle last left it: a start whose time has passed is included once a call
// such as QueryState has settled the service.
int SimServices::StartCount(TextView name) const {
  const Service* service = Find(name);
  return service == nullptr ? 0 : service->starts;
}

}  // namespace dezor::sim
