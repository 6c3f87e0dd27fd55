#pragma once
// Opens an address with the user's default handler through ShellExecuteW
// ("open", normal window).
#include "core/ports/ShellPort.h"

namespace dezor::win32 {

class Win32Shell final : public ShellPort {
 public:
  bool OpenAddress(TextView address) override;
};

}  // namespace dezor::win32
