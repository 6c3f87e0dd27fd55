/*
 * Binds a registry port to one key and gives its values as typed results that keep a failure apart
 * from a missing value. ReadText and ReadFlag both build on ReadValue and differ in the type they
 * accept and in their default. No failure is remembered between calls, so the caller has to check
 * each result before going on. The port is held by reference and must outlive the block.
 */
#include "core/settings/RegistryBlock.h"

#include <utility>

namespace dezor {

RegistryBlock::RegistryBlock(RegistryPort& registry, RegistryKey key)
    : registry_(registry), key_(std::move(key)) {}

bool RegistryBlock::OpenOrCreate() {
  // Creation is tried only when the key is not found, so an existing key is left alone.
  return registry_.KeyExists(key_) || registry_.CreateKey(key_);
}

RegistryBlock::Read RegistryBlock::ReadValue(TextView name) {
  RegistryRead read = registry_.ReadValue(key_, name);
  // An unsupported type has to count as a failure here, or ReadText would report the value as
  // missing and return an empty text.
  if (!read.keyOpened || read.unsupportedType) return {};
  return {true, std::move(read.value)};
}

std::optional<Text> RegistryBlock::ReadText(TextView name) {
  Read read = ReadValue(name);
  if (!read.ok) return std::nullopt;
  if (!read.value) return Text();
  // The value belongs to the local result, so its text can be moved out.
  if (auto* text = std::get_if<Text>(&*read.value)) return std::move(*text);
  return std::nullopt;
}

std::optional<bool> RegistryBlock::ReadFlag(TextView name) {
  Read read = ReadValue(name);
  if (!read.ok) return std::nullopt;
  if (!read.value) return false;
  if (auto* number = std::get_if<std::uint32_t>(&*read.value)) return *number != 0;
  return std::nullopt;
}

std::optional<bool> RegistryBlock::ValueExists(TextView name) {
  RegistryRead read = registry_.ReadValue(key_, name);
  if (!read.keyOpened) return std::nullopt;
  // Asks the port directly, since ReadValue would turn an existing value of an unsupported type
  // into a failure.
  return read.value.has_value() || read.unsupportedType;
}

bool RegistryBlock::WriteText(TextView name, TextView text) {
  return registry_.WriteValue(key_, name, RegistryValue(Text(text)));
}

bool RegistryBlock::WriteFlag(TextView name, bool flag) {
  // Stored as a 32-bit integer, the one type ReadFlag accepts back.
  return registry_.WriteValue(key_, name, RegistryValue(std::uint32_t{flag ? 1u : 0u}));
}

bool RegistryBlock::WriteBinary(TextView name, const RegistryBinary& bytes) {
  return registry_.WriteValue(key_, name, RegistryValue(bytes));
}

}  // namespace dezor
