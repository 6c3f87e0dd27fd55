#pragma once
// Windows per-user data protection (CryptProtectData / CryptUnprotectData):
// data protected here can be unprotected only by the same user account.
#include "core/ports/RegistryPort.h"

namespace dezor::win32 {

class Win32DataProtection : public DataProtectionPort {
 public:
  std::optional<RegistryBinary> Protect(const RegistryBinary& plain) override;
  std::optional<RegistryBinary> Unprotect(const RegistryBinary& blob) override;
};

}  // namespace dezor::win32
