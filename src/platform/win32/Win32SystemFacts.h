#pragma once
// Facts about this computer from Windows: host lookup, the Windows edition's
// bitness, the computer name, the route table and adapters (IP Helper) and
// the user's security identifier, the Windows version and the boot's start.
#include "core/ports/SystemFactsPort.h"

namespace dezor::win32 {

class Win32SystemFacts final : public SystemFactsPort {
 public:
  // Starts the sockets layer for the lookup and shuts it down again.
  std::optional<Text> ResolveHostIPv4(TextView hostName) override;
  // A 64-bit build runs only on 64-bit Windows; a 32-bit build asks whether it
  // runs under WOW64 on an x64 or Itanium processor.
  bool IsWindows64() override;
  Text ComputerNameText() override;
  // The thread's token when it impersonates, otherwise the process token.
  Text CurrentUserSid() override;
  Text FirstRouteNextHop() override;
  std::vector<AdapterFacts> Adapters() override;
  // RtlGetVersion, which reports the version as it is (GetVersionEx reports
  // what the program's manifest declares support for).
  Text WindowsVersion() override;
  // The system time less GetTickCount64, which counts on through sleep and
  // hibernation.
  std::uint64_t BootTime() override;
};

}  // namespace dezor::win32
