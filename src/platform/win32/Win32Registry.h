#pragma once
// The real Windows registry. Each call opens its key, does its work and closes
// the key again. The 32-bit view (KEY_WOW64_32KEY) is the one 32-bit programs
// see on 64-bit Windows; on 32-bit Windows it is the only view.
#include "core/ports/RegistryPort.h"

namespace dezor::win32 {

class Win32Registry : public RegistryPort {
 public:
  bool KeyExists(const RegistryKey& key) override;
  bool CreateKey(const RegistryKey& key) override;
  RegistryRead ReadValue(const RegistryKey& key, TextView name) override;
  bool WriteValue(const RegistryKey& key, TextView name, const RegistryValue& value) override;
  bool DeleteValue(const RegistryKey& key, TextView name) override;
};

}  // namespace dezor::win32
