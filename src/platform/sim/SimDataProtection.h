#pragma once
// Per-user data protection for tests: a blob can be unprotected again only by
// an instance for the same user name, and a damaged blob is detected. The
// scrambling hides the data from a casual look; it is not encryption.
#include <string>

#include "core/ports/RegistryPort.h"

namespace dezor::sim {

class SimDataProtection : public DataProtectionPort {
 public:
  explicit SimDataProtection(std::string userName = "user");

  std::optional<RegistryBinary> Protect(const RegistryBinary& plain) override;
  std::optional<RegistryBinary> Unprotect(const RegistryBinary& blob) override;

  // Protect fails from now on, as when the system's protection is unavailable.
  void FailProtect(bool fail = true) { failProtect_ = fail; }
  int ProtectCalls() const { return protectCalls_; }

 private:
  std::string userName_;
  bool failProtect_ = false;
  int protectCalls_ = 0;
};

}  // namespace dezor::sim
