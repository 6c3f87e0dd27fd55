#pragma once
// A simulated service control manager on the event loop's clock. Services
// take time to stop and to start (they sit in the pending states meanwhile),
// depend on each other as Windows services do, and answer requests with the
// service control manager's error numbers:
//   1051 a service that others depend on and that still run cannot stop,
//   1056 the service already runs (or is starting),
//   1060 no such service,
//   1061 the service is in a pending state and takes no request,
//   1062 the service does not run,
//   1068 a service it depends on cannot start.
// Starting a service starts the stopped services it depends on first, as the
// service control manager does. A service can be set never to stop: it
// accepts the request and stays stop-pending.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ports/EventLoop.h"
#include "core/ports/ServiceControlPort.h"

namespace dezor::sim {

struct SimServiceSetup {
  Text name{};
  bool running = false;
  std::vector<Text> dependsOn{};  // services that must run before this one
  std::uint32_t stopMs = 0;     // how long a stop takes
  std::uint32_t startMs = 0;    // how long a start takes, after its dependencies run
  bool neverStops = false;      // a stop request leaves it stop-pending for good
};

struct SimServiceRequest {
  std::string kind;  // "stop" or "start"
  Text service;
  std::uint32_t atTick = 0;
  std::uint32_t result = 0;

  bool operator==(const SimServiceRequest&) const = default;
};

class SimServices final : public ServiceControlPort {
 public:
  static constexpr std::uint32_t kDependentServicesRunning = 1051;
  static constexpr std::uint32_t kServiceAlreadyRunning = 1056;
  static constexpr std::uint32_t kServiceDoesNotExist = 1060;
  static constexpr std::uint32_t kServiceCannotAcceptControl = 1061;
  static constexpr std::uint32_t kServiceNotActive = 1062;
  static constexpr std::uint32_t kServiceDependencyFail = 1068;

  explicit SimServices(EventLoop& loop) : loop_(loop) {}

  // Adds a service (or replaces the one of the same name, compared without
  // regard to letter case, as service names are).
  void Add(SimServiceSetup setup);
  // The dial-up services of a Windows machine: RasMan running (it depends on
  // SstpSvc), RasAuto running and RemoteAccess stopped, both depending on
  // RasMan; each takes a moment to stop and to start.
  void AddWindowsRasServices();

  // ServiceControlPort
  ServiceState QueryState(TextView service) override;
  std::vector<Text> ActiveDependents(TextView service) override;
  std::uint32_t RequestStop(TextView service) override;
  std::uint32_t RequestStart(TextView service) override;

  // Every stop and start request in order, with its result.
  const std::vector<SimServiceRequest>& Requests() const { return requests_; }
  // The requests as "stop RasMan" / "start RasMan" lines.
  std::vector<std::string> RequestLines() const;
  // How many times the service went from stopped to running.
  int StartCount(TextView service) const;

 private:
  struct Service {
    SimServiceSetup setup;
    ServiceState state = ServiceState::Stopped;
    std::uint32_t pendingSince = 0;  // tick count when the pending state began
    std::uint32_t pendingMs = 0;     // how long it lasts
    int starts = 0;
  };

  Service* Find(TextView name);
  const Service* Find(TextView name) const;
  // Ends a pending state whose time has come.
  void Settle(Service& service);
  // Milliseconds until the service runs; 0 when it runs.
  std::uint32_t TimeUntilRunning(const Service& service) const;
  void CollectDependents(const Service& of, std::vector<Service*>& out);
  void CollectDependents(const Service& of, std::vector<Service*>& out,
                         std::vector<const Service*>& walking);
  std::uint32_t Start(Service& service, std::size_t depth);
  std::uint32_t Record(std::string kind, TextView service, std::uint32_t result);

  EventLoop& loop_;
  std::vector<Service> services_;
  std::vector<SimServiceRequest> requests_;
};

}  // namespace dezor::sim
