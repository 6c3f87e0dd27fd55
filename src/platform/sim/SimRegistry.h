#pragma once
// An in-memory Windows registry for tests and the demo: both roots, typed
// values, key and value names compared without regard to (ASCII) letter case,
// and the 32-bit view of HKEY_LOCAL_MACHINE\SOFTWARE redirected to
// SOFTWARE\WOW6432Node as on 64-bit Windows. Tests can make a key refuse to
// open and make writes fail.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/ports/RegistryPort.h"

namespace dezor::sim {

// A value of a type the client does not use (REG_MULTI_SZ, REG_QWORD, ...).
struct OtherTypeValue {
  std::uint32_t type = 0;
  bool operator==(const OtherTypeValue&) const = default;
};

using SimValue = std::variant<Text, std::uint32_t, RegistryBinary, OtherTypeValue>;

class SimRegistry : public RegistryPort {
 public:
  SimRegistry();
  ~SimRegistry() override;

  bool KeyExists(const RegistryKey& key) override;
  bool CreateKey(const RegistryKey& key) override;
  RegistryRead ReadValue(const RegistryKey& key, TextView name) override;
  bool WriteValue(const RegistryKey& key, TextView name, const RegistryValue& value) override;
  bool DeleteValue(const RegistryKey& key, TextView name) override;

  // --- Test access; these ignore the failure hooks ---

  // Removes every key, value and failure hook.
  void Clear();

  // Stores a value, creating the key and its parents.
  void Set(const RegistryKey& key, TextView name, SimValue value);
  std::optional<SimValue> Get(const RegistryKey& key, TextView name) const;
  bool HasKey(const RegistryKey& key) const;
  std::size_t ValueCount(const RegistryKey& key) const;

  // The key (and everything below it) cannot be opened or created, as when
  // access is denied: reads report the key as not opened and writes fail.
  void DenyAccess(const RegistryKey& key);
  // Writes of the named value into the key fail; an empty name fails every write
  // into the key.
  void FailWrites(const RegistryKey& key, TextView name = {});

 private:
  struct Node;
  // The key's components after the 32-bit view's redirection; nullopt for a
  // malformed path (an empty component).
  static std::optional<std::vector<Text>> Resolve(const RegistryKey& key);
  const Node* Find(const RegistryKey& key) const;
  Node* Find(const RegistryKey& key);
  Node* FindOrCreate(const RegistryKey& key);
  bool Denied(const RegistryKey& key) const;
  bool WriteFails(const RegistryKey& key, TextView name) const;

  std::unique_ptr<Node> currentUser_;
  std::unique_ptr<Node> localMachine_;
  std::vector<RegistryKey> denied_;
  std::vector<std::pair<RegistryKey, Text>> failingWrites_;
};

}  // namespace dezor::sim
