/*
 * Converts the remembered password between text and its registry value. Writing encodes the text
 * as bytes and hands them to the data protection port; reading chooses its path by the type the
 * value holds and, for a binary one, runs the two steps in reverse.
 */
#include "core/settings/StoredPassword.h"

namespace dezor {

namespace {

RegistryBinary ToUtf16LeBytes(TextView text) {
  RegistryBinary bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    // Low byte first: the unit 0x4E2D is stored as 0x2D, 0x4E.
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

// nullopt for an odd number of bytes, which no password encodes to.
std::optional<Text> FromUtf16LeBytes(const RegistryBinary& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  Text text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    // The even size checked above keeps bytes[i + 1] in range.
    text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return text;
}

}  // namespace

std::optional<StoredPassword> ReadStoredPassword(const std::optional<RegistryValue>& value,
                                                 DataProtectionPort& protection) {
  if (!value) return StoredPassword{};
  if (const auto* clear = std::get_if<Text>(&*value)) {
    return StoredPassword{*clear, StoredPasswordForm::Clear};
  }
  const auto* blob = std::get_if<RegistryBinary>(&*value);
  if (blob == nullptr) return std::nullopt;
  const std::optional<RegistryBinary> plain = protection.Unprotect(*blob);
  std::optional<Text> text = plain ? FromUtf16LeBytes(*plain) : std::nullopt;
  // A failed unprotect and an odd byte count end alike, as Unreadable with an empty text; nullopt
  // is kept for a value of the wrong type.
  if (!text) return StoredPassword{Text(), StoredPasswordForm::Unreadable};
  return StoredPassword{std::move(*text), StoredPasswordForm::Protected};
}

std::optional<RegistryBinary> ProtectPassword(TextView password, DataProtectionPort& protection) {
  return protection.Protect(ToUtf16LeBytes(password));
}

}  // namespace dezor
