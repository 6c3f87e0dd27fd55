#pragma once
// The service control manager, reduced to what the L2TP preparation needs:
// the state of a service, the services that depend on it, and stop and start
// requests. Requests return at once; the caller waits for the states.
#include <cstdint>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

enum class ServiceState { Missing, Stopped, StartPending, StopPending, Running, Other };

class ServiceControlPort {
 public:
  virtual ~ServiceControlPort() = default;
  virtual ServiceState QueryState(TextView service) = 0;
  // The services that depend on `service` and are not stopped, those that
  // must stop first coming first (EnumDependentServices' order).
  virtual std::vector<Text> ActiveDependents(TextView service) = 0;
  // Asks the service to stop; 0 or the Windows error number.
  virtual std::uint32_t RequestStop(TextView service) = 0;
  // Starts the service; 0 or the Windows error number (1056 when it runs).
  virtual std::uint32_t RequestStart(TextView service) = 0;
};

}  // namespace dezor
