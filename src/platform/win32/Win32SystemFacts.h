#pragma once
// Facts about this computer from Windows: host lookup, the Windows edition's
// bitness, the computer name, the route table and adapters (IP Helper) and
// the user's security identifier.
#include "platform/ports/SystemFactsPort.h"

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
};

}  // namespace dezor::win32
