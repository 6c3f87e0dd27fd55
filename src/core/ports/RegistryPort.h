#pragma once
// The Windows registry, reduced to what the client does with it: open or
// create a key, read, write and delete typed values. Every call is
// self-contained (no open handles cross the interface).
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Which view of the registry a key is opened in. `Wow32` is the 32-bit view
// that 32-bit programs see on 64-bit Windows (KEY_WOW64_32KEY).
enum class RegistryView { Native, Wow32 };

struct RegistryKey {
  RegistryRoot root = RegistryRoot::CurrentUser;
  Text path;  // below the root, without a leading backslash: u"Software\\zivezororirovo"
  RegistryView view = RegistryView::Native;
};

using RegistryBinary = std::vector<std::uint8_t>;
// A string (REG_SZ, and REG_EXPAND_SZ read unexpanded), a 32-bit integer
// (REG_DWORD) or bytes (REG_BINARY). Any other type, or a REG_DWORD whose size is
// not 4 bytes, reads as `unsupportedType`, see RegistryRead.
using RegistryValue = std::variant<Text, std::uint32_t, RegistryBinary>;

struct RegistryRead {
  // false: the key does not exist or cannot be opened, or the value cannot be read
  bool keyOpened = false;
  std::optional<RegistryValue> value;  // empty when the value does not exist
  bool unsupportedType = false;        // the value exists with a type not in RegistryValue
};

class RegistryPort {
 public:
  virtual ~RegistryPort() = default;
  virtual bool KeyExists(const RegistryKey& key) = 0;
  // Creates the key and any missing parents; true when the key exists afterwards.
  virtual bool CreateKey(const RegistryKey& key) = 0;
  virtual RegistryRead ReadValue(const RegistryKey& key, TextView name) = 0;
  // Writes into an existing key; false when the key is missing or the write fails.
  virtual bool WriteValue(const RegistryKey& key, TextView name, const RegistryValue& value) = 0;
  // True when the value existed and was deleted.
  virtual bool DeleteValue(const RegistryKey& key, TextView name) = 0;
};

// Per-user data protection (Windows DPAPI): data protected for the current user
// account, unreadable for anyone else.
class DataProtectionPort {
 public:
  virtual ~DataProtectionPort() = default;
  virtual std::optional<RegistryBinary> Protect(const RegistryBinary& plain) = 0;
  // std::nullopt when the blob is damaged or belongs to another user.
  virtual std::optional<RegistryBinary> Unprotect(const RegistryBinary& blob) = 0;
};

}  // namespace dezor
