#pragma once
// One guarded block of registry work on one key. Every operation reports its
// failure (the key cannot be opened or created, a value has a type the reading
// does not accept, a write is refused) and the caller ends the block at the
// first one, keeping what it read before.
#include <optional>

#include "core/base/Text.h"
#include "core/ports/RegistryPort.h"

namespace dezor {

class RegistryBlock {
 public:
  RegistryBlock(RegistryPort& registry, RegistryKey key);

  // Opens the key, creating it (and missing parents) when it does not exist.
  bool OpenOrCreate();

  // The string value; empty when the value is missing. nullopt on failure,
  // including a value that is not a string.
  std::optional<Text> ReadText(TextView name);
  // A 32-bit integer value, non-zero being true; false when the value is
  // missing. nullopt on failure, including a value that is not an integer.
  std::optional<bool> ReadFlag(TextView name);
  // Whether the value exists; nullopt when the key cannot be read.
  std::optional<bool> ValueExists(TextView name);

  struct Read {
    bool ok = false;                     // false: the key cannot be read or the type is unknown
    std::optional<RegistryValue> value;  // empty when the value is missing
  };
  Read ReadValue(TextView name);

  bool WriteText(TextView name, TextView text);
  bool WriteFlag(TextView name, bool flag);  // the integer 1 or 0
  bool WriteBinary(TextView name, const RegistryBinary& bytes);

 private:
  RegistryPort& registry_;
  RegistryKey key_;
};

}  // namespace dezor
