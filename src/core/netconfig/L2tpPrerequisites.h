#pragma once
// What mode two (L2TP without IPsec) needs of the machine: the RasMan
// parameter "ProhibitIPSec" = 1, and RasMan restarted so that it reads it.
// The restart goes through the service control manager (RasServiceRestart):
// nothing else on the machine is stopped, no process is terminated and the
// client takes no debug privilege.
#include "core/netconfig/NetworkChanges.h"
#include "core/netconfig/RasServiceRestart.h"
#include "core/ports/EventLoop.h"
#include "core/ports/LogPort.h"
#include "core/ports/RegistryPort.h"
#include "core/ports/ServiceControlPort.h"

namespace dezor {

// HKEY_LOCAL_MACHINE, the RasMan parameters key.
inline constexpr TextView kRasManParametersKey =
    u"SYSTEM\\CurrentControlSet\\Services\\RasMan\\Parameters";
// Registry value names are compared without regard to case: the connect
// sequence's reading "ProhibitIpSec" finds what is written as "ProhibitIPSec".
inline constexpr TextView kProhibitIpSecValue = u"ProhibitIPSec";

class L2tpPrerequisites {
 public:
  L2tpPrerequisites(RegistryPort& registry, ServiceControlPort& services, EventLoop& loop,
                    LogPort& log, ServiceRestartTiming timing = {});

  // Opens the key without creating it: KeyMissing when it cannot be opened.
  ProhibitIpSecState ReadProhibitIpSec();
  // Creates the key when missing and writes the value as a 32-bit integer 1;
  // false when it could not be written.
  bool SetProhibitIpSec();
  // SetProhibitIpSec, then RasMan and its running dependents restarted, every
  // wait bounded and processing window messages. Failures are logged and
  // otherwise ignored. A call made from inside the restart's own waits (a
  // command that runs meanwhile) only writes the value.
  void ForceL2tpPrerequisites();

 private:
  RegistryPort& registry_;
  LogPort& log_;
  RasServiceRestart restart_;
  bool restarting_ = false;
};

}  // namespace dezor
