#pragma once
// Ends dezor.exe through TerminateProcess on itself.
#include "core/ports/ProcessExitPort.h"

namespace dezor::win32 {

class Win32ProcessExit final : public ProcessExitPort {
 public:
  [[noreturn]] void ExitNow(int exitCode) override;
};

}  // namespace dezor::win32
